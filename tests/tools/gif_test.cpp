// An animation that passes its byte bound fails with the reason, and the file it was to
// replace is left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/gif.h"

namespace {

namespace fs = std::filesystem;

TEST(GifBounds, PastItsBytesTheOldFileStays)
{
    char tmpl[] = "/tmp/kalven-gif-XXXXXX";
    // mkdtemp fills in the X's of tmpl in place, hence a writable array and not a literal.
    const fs::path dir = mkdtemp(tmpl);
    const fs::path out = dir / "flight.gif";
    // The temporary stream is closed at the end of the statement, so the text is on disk.
    std::ofstream(out) << "the old animation";
    {
        // The block ends the writer's life before the folder is looked at.
        CGifWriter gif;
        ASSERT_TRUE(gif.Open(out.string(), 25, 1)) << gif.Error();
        // The first 600 bytes fit in 1000; the second 600 would make 1200, so that call returns 0.
        gif.maxBytes = 1000;
        const std::vector<uint8_t> bytes(600, 0x55);
        EXPECT_EQ(gif.Write(bytes.data(), 600), 600);
        EXPECT_EQ(gif.Write(bytes.data(), 600), 0);
        EXPECT_FALSE(gif.Close());
        EXPECT_NE(gif.Error().find("larger than"), std::string::npos) << gif.Error();
        EXPECT_NE(gif.Error().find("take a part of the flight (--from, --to)"), std::string::npos) << gif.Error();
    }
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "the old animation");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file left";
    fs::remove_all(dir);
}

}  // namespace
