// A font file read through its stream gives the file's own bytes, wherever a read falls:
// inside a block, across blocks, past the blocks kept, at the end, and after the blocks
// were given back.

#include "platform/text/font_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace huevista {
namespace {

class FontFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("huevista_font_file_" + std::to_string(getpid()) + ".bin");
        bytes_.resize(kSize);
        for (std::size_t i = 0; i < bytes_.size(); ++i)
            bytes_[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()),
                   static_cast<std::streamsize>(bytes_.size()));
        file_ = FontFile::Open(path_.string());
        ASSERT_TRUE(file_);
    }
    void TearDown() override {
        file_.reset();
        std::filesystem::remove(path_);
    }

    // What a read of `count` at `offset` gives, as FreeType would ask for it.
    std::vector<unsigned char> read(unsigned long offset, unsigned long count) {
        std::vector<unsigned char> got(count, 0xEE);
        FT_Stream stream = file_->stream();
        got.resize(stream->read(stream, offset, got.data(), count));
        return got;
    }
    std::vector<unsigned char> expected(unsigned long offset, unsigned long count) const {
        const unsigned long end = std::min<unsigned long>(offset + count, bytes_.size());
        if (offset >= end) return {};
        return {bytes_.begin() + static_cast<long>(offset),
                bytes_.begin() + static_cast<long>(end)};
    }

    static constexpr std::size_t kSize = 50000;  // twelve blocks and a bit
    std::filesystem::path path_;
    std::vector<unsigned char> bytes_;
    std::unique_ptr<FontFile> file_;
};

TEST_F(FontFileTest, EveryReadGivesTheFilesBytes) {
    struct Case {
        const char* name;
        unsigned long offset, count;
    } const cases[] = {
        {"the first bytes", 0, 4},
        {"inside a block", 5000, 100},
        {"a block's last byte", 4095, 1},
        {"across two blocks", 4090, 20},
        {"across three blocks", 8190, 4100},  // as large as a block: read straight
        {"just under a block across two", 4097, 4095},
        {"the last bytes", kSize - 3, 3},
        {"past the end", kSize - 3, 10},
        {"all of it", 0, kSize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.offset, c.count), expected(c.offset, c.count)) << c.name;
}

// More blocks than are kept, again and again in another order: the oldest give way.
TEST_F(FontFileTest, ReadsOverMoreBlocksThanAreKeptStayRight) {
    for (int round = 0; round < 3; ++round)
        for (unsigned long block = 0; block < 13; ++block) {
            const unsigned long offset = ((block * 5 + round) % 13) * 4096 + 17;
            EXPECT_EQ(read(offset, 60), expected(offset, 60)) << offset;
        }
}

TEST_F(FontFileTest, AfterTheBlocksAreGivenBackTheFileIsReadAgain) {
    EXPECT_EQ(read(100, 50), expected(100, 50));
    file_->dropBlocks();
    EXPECT_EQ(read(100, 50), expected(100, 50));
    EXPECT_EQ(read(40000, 8), expected(40000, 8));
}

TEST(FontFileOpen, AMissingOrEmptyFileIsNoFile) {
    EXPECT_FALSE(FontFile::Open("/nonexistent/font.ttf"));
    const auto empty = std::filesystem::temp_directory_path() /
                       ("huevista_empty_font_" + std::to_string(getpid()) + ".ttf");
    std::ofstream{empty};
    EXPECT_FALSE(FontFile::Open(empty.string()));
    std::filesystem::remove(empty);
}

}  // namespace
}  // namespace huevista
