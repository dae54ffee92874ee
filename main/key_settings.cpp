#include "main/key_settings.h"

#include <algorithm>
#include <cstdio>

#include "handler/key_names.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/replace_file.h"

namespace {

// The key of a "key = value" line, blanks and comments aside; empty for any other line.
std::string LineKey(const std::string& line)
{
    const std::string text = line.substr(0, line.find('#'));
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return "";
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
    return first < eq && last != std::string::npos && last >= first ? text.substr(first, last - first + 1) : "";
}

}  // namespace

std::string WithKeyLines(const std::string& text, const CKeyLayouts& keys)
{
    std::string out;
    // Line by line (a last line may lack its newline); no stream, which in the browser's
    // build would bring the whole of the library's locale code along.
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        int layout = 0, action = 0;
        if (!ParseKeySettingName(LineKey(line), layout, action))
            out += line + "\n";
    }
    const auto original = CKeyLayouts::Original();
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (keys.key[l][a] != original[l][a])
                out += KeySettingName(l, a) + " = " + KeyNameOf(keys.key[l][a]) + "\n";
    return out;
}

bool SaveKeySettings(const char* path, const CKeyLayouts& keys, std::string& error)
{
    std::string text;
    if (FilePtr fp = OpenRegularFile(path)) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, fp.get())) > 0)
            text.append(buf, n);
    }
    CReplaceFile out(path);
    if (!out.Ok()) {
        error = out.Error();
        return false;
    }
    const std::string written = WithKeyLines(text, keys);
    fwrite(written.data(), 1, written.size(), out.File());
    if (!out.Commit()) {
        error = out.Error();
        return false;
    }
    pPlatform->FileWritten(path);
    return true;
}
