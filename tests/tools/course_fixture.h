// The course subcommands of kalven-tool, run as a program in a scratch copy of the small
// test course (tests/data/course), and their PNG pictures read back.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first

    std::array<uint8_t, 3> At(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    int Count(const std::array<uint8_t, 3>& c) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) == c;
        return n;
    }
};

class ToolCourse : public ::testing::Test {
public:  // the fault table's lambdas reach in
    std::filesystem::path dir;
    std::string out, err;

    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kalven-course-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::filesystem::copy(KALVEN_TEST_DATA "/course", dir, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs kalven-tool with these arguments (shell words) in the course directory, or in
    // its subdirectory `where`; returns its exit status and keeps its output.
    int Run(const std::string& args, const std::string& where = "")
    {
        const std::string cmd = "cd '" + (dir / where).string() + "' && '" KALVEN_TOOL "' " + args + " >'" +
                                (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        out = Slurp(dir / "stdout.txt");
        err = Slurp(dir / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string Slurp(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const { return Slurp(dir / name); }
    // Replaces the first occurrence of `from` in a course file.
    void Edit(const std::string& name, const std::string& from, const std::string& to) const
    {
        std::string text = Read(name);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << name;
        Write(name, text.replace(at, from.size(), to));
    }

    // A PNG of the course directory as 8-bit RGB; false if it cannot be read.
    bool ReadPicture(const std::string& name, Picture& pic, bool* paletted = nullptr) const
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        const std::string path = (dir / name).string();
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        if (paletted)
            *paletted = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
        image.format = PNG_FORMAT_RGB;
        pic.width = static_cast<int>(image.width);
        pic.height = static_cast<int>(image.height);
        pic.rgb.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr) != 0;
    }
};
