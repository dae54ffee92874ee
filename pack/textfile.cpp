/*
 * Reads small files under limits and turns each failure into a message for the caller. Text is
 * scanned piece by piece against the limits while it is read, and the splitter then makes the
 * final decision and words the error, so text from a file and text in memory follow the same
 * rules. Whole files are read as raw bytes with a size bound, and a helper makes control
 * characters visible in messages.
 */
#include "pack/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"

// A line feed at the very end starts no further line: "a\nb" and "a\nb\n" both give two lines, and
// empty text gives none. On failure `lines` holds those before the bad one.
bool SplitTextLines(const std::string& name, const std::string& text, size_t maxLines, size_t maxLength,
                    std::vector<std::string>& lines, std::string& problem)
{
    lines.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // Two characters beyond the limit are kept so that a carriage return inside a long line is
        // not taken for its end. With a limit of 80, a return at character 81 followed by more
        // text leaves 82 characters and is refused.
        std::string l = text.substr(at, std::min(end - at, maxLength + 2));
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l.size() > maxLength) {
            problem = name + ":" + std::to_string(lines.size() + 1) + ": line longer than " +
                      std::to_string(maxLength) + " characters";
            return false;
        }
        if (l.find('\0') != std::string::npos) {
            problem = name + ":" + std::to_string(lines.size() + 1) + ": a NUL byte: this is no text file";
            return false;
        }
        if (lines.size() == maxLines) {
            problem = name + ": more than " + std::to_string(maxLines) + " lines";
            return false;
        }
        lines.push_back(std::move(l));
        at = end + 1;
    }
    return true;
}

bool ReadTextLines(const std::string& path, size_t maxLines, size_t maxLength, std::vector<std::string>& lines,
                   std::string& problem)
{
    std::unique_ptr<FILE, int (*)(FILE*)> fp(fopen(path.c_str(), "rb"), fclose);
    if (!fp) {
        problem = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    // Read in pieces, each looked at as it comes, so that an endless stream or a file
    // of no lines stops at the first piece that breaks a limit.
    std::string text;
    // A line may reach maxLength + 1 here, since its last character may be a carriage return that
    // the splitter drops.
    size_t length = 0, count = 0;  // of the line being read, and of the lines before it
    char buf[65536];
    for (;;) {
        const size_t n = fread(buf, 1, sizeof buf, fp.get());
        for (size_t i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                ++count;
                length = 0;
            } else if (c == '\0' || ++length > maxLength + 1 || count >= maxLines) {
                // The splitter names the line and the limit.
                text.append(buf, i + 1);
                // Certain to fail, as the text now includes the byte that broke a limit.
                SplitTextLines(path, text, maxLines, maxLength, lines, problem);
                lines.clear();
                return false;
            }
        }
        text.append(buf, n);
        // A short read means the end or an error; ferror below tells which.
        if (n < sizeof buf)
            break;
    }
    if (ferror(fp.get())) {
        problem = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    return SplitTextLines(path, text, maxLines, maxLength, lines, problem);
}

bool ReadFileBytes(const std::string& path, size_t maxBytes, std::string& data, std::string& problem)
{
    // Regular files only: a FIFO or a device in its place never blocks the tool.
    errno = 0;
    const FilePtr fp = OpenRegularFile(path.c_str());
    if (!fp) {
        // Saved before the strings are built, which could change errno.
        const int err = errno;
        problem = lastOpenFailure == OpenFailure::NotRegular ? path + " is no regular file"
                  : lastOpenFailure == OpenFailure::TooLarge ? path + " is larger than " + std::to_string(maxBytes) + " bytes"
                                                             : "cannot open " + path + ": " + strerror(err);
        return false;
    }
    data.clear();
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, fp.get())) > 0;) {
        // Counted as it is read, so the bound holds even if the file grows meanwhile; exactly
        // maxBytes is accepted.
        if (data.size() + n > maxBytes) {
            problem = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        data.append(buf, n);
    }
    if (ferror(fp.get())) {
        problem = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}

// A line feed comes out as \x0A. The unsigned cast keeps bytes from 128 up, such as UTF-8 letters,
// from counting as below 32.
std::string Shown(const std::string& s)
{
    std::string out;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out;
}
