#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYSTEM_H

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace huevista {

// A font file as FreeType reads it: read as FreeType asks for its parts rather than mapped,
// so that only the tables FreeType copies count in the program's memory (a mapped file's
// pages stay resident, with the pages the system maps around each one read). FreeType asks
// for many small parts (a glyph's place, its header, its points), so the file is read a
// few aligned blocks at a time and the last blocks read are kept: most parts are then a
// copy from memory, not a system call.
class FontFile {
  public:
    // The file at `path`, or null when it cannot be opened or is empty.
    static std::unique_ptr<FontFile> Open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // What FT_Open_Face reads; it closes the file when the face is done or fails to open,
    // and must be done with it before this goes.
    FT_Stream stream() { return &stream_; }

    // Gives back the blocks kept; the next reads read the file again.
    void dropBlocks();

  private:
    static constexpr unsigned long kBlockSize = 4096;
    static constexpr std::size_t kBlocks = 8;
    struct Block {
        unsigned long start = 0;
        unsigned long length = 0;  // 0: holds nothing yet
        unsigned long lastUse = 0;
        std::vector<unsigned char> bytes;
    };

    FontFile(int file, unsigned long size);
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count);
    static void Close(FT_Stream stream);
    unsigned long read(unsigned long offset, unsigned char* buffer, unsigned long count);
    unsigned long readDirect(unsigned long offset, unsigned char* buffer, unsigned long count);
    const Block* block(unsigned long start);

    FT_StreamRec stream_{};
    int file_;
    std::array<Block, kBlocks> blocks_;
    unsigned long uses_ = 0;
};

}  // namespace huevista
