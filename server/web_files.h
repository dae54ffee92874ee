// The browser build served at /, so the page and the API share one origin: the files of
// the build's folder listed once at start (only those a page loads: html, js, css, wasm,
// data, md, png, gif); a request names one of them or nothing. The page is told it is
// served by the hall of fame by a meta tag in its index.html, so that a page served by
// anything else never asks for it.
#pragma once

#include <optional>
#include <set>
#include <string>

class CWebFiles {
public:
    // False when `dir` holds no index.html.
    bool Load(const std::string& dir);
    struct File {
        std::string bytes;
        const char* type;
        bool gzipped = false;  // the build's gzip copy, for a client that takes one
    };
    // The file at request path `path` ("/" is index.html), or nothing.
    std::optional<File> Find(const std::string& path, bool gzipOk) const;

private:
    std::string m_dir;
    std::set<std::string> m_names;  // relative paths, "page/main.js"
    std::set<std::string> m_gzipped;  // those with a NAME.gz beside them
};

inline constexpr const char* SERVED_BY_SERVER = "<meta name=\"kalven-server\" content=\"/api/v1/\">";
