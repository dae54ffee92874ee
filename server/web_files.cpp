/*
 * Load walks the build folder once and keeps the relative names of files with a known extension;
 * Find answers from that set alone, so a path such as /../x, never listed, finds nothing. Load
 * must come first, as the set is empty until then. The bytes are read from disk at each request,
 * so an edited file shows at once but an added one needs another Load.
 */
#include "server/web_files.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Both the filter for Load and the content type for Find, so TYPES.at cannot throw there for a
// listed name.
const std::map<std::string, const char*> TYPES = {
    {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},   {".css", "text/css"},
    {".wasm", "application/wasm"},         {".data", "application/octet-stream"},
    {".md", "text/plain; charset=utf-8"},  {".png", "image/png"},        {".gif", "image/gif"},
};

}  // namespace

bool CWebFiles::Load(const std::string& dir)
{
    m_dir = dir;
    m_names.clear();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), dir, ec);
        // The build's own folders (CMake's, npm's, the tests') are no part of the page.
        if (it->is_directory() && (rel.string().starts_with("CMakeFiles") || rel == "npm" || rel == "googletest")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && TYPES.count(rel.extension().string()) && !rel.string().starts_with("kalven-tests"))
            m_names.insert(rel.generic_string());
    }
    // A copy such as main.js.gz has the extension .gz, which TYPES lacks, so it is reachable only
    // through the plain name.
    for (const std::string& name : m_names)
        if (fs::is_regular_file(fs::path(dir) / (name + ".gz"), ec))
            m_gzipped.insert(name);
    return m_names.count("index.html") > 0;
}

std::optional<CWebFiles::File> CWebFiles::Find(const std::string& path, bool gzipOk) const
{
    const std::string name = path == "/" ? "index.html" : path.substr(1);
    if (!m_names.count(name))
        return std::nullopt;
    // index.html is sent as it is changed here, never as its copy.
    const bool gzipped = gzipOk && name != "index.html" && m_gzipped.count(name);
    std::ifstream in(fs::path(m_dir) / (gzipped ? name + ".gz" : name), std::ios::binary);
    if (!in)
        return std::nullopt;
    File f{std::string(std::istreambuf_iterator<char>(in), {}), TYPES.at(fs::path(name).extension().string()), gzipped};
    if (name == "index.html") {
        const size_t head = f.bytes.find("<head>");
        if (head != std::string::npos)
            f.bytes.insert(head + 6, std::string("\n") + SERVED_BY_SERVER);
    }
    return f;
}
