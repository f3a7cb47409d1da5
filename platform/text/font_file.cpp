#include "platform/text/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace huevista {

std::unique_ptr<FontFile> FontFile::Open(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat status{};
    if (fstat(file, &status) != 0 || status.st_size <= 0) {
        close(file);
        return nullptr;
    }
    return std::unique_ptr<FontFile>(
        new FontFile(file, static_cast<unsigned long>(status.st_size)));
}

FontFile::FontFile(int file, unsigned long size) : file_(file) {
    stream_.size = size;
    stream_.descriptor.pointer = this;
    stream_.read = Read;
    stream_.close = Close;
}

FontFile::~FontFile() {
    if (file_ >= 0) close(file_);
}

// FreeType's reads: `count` bytes at `offset`, or with no count a seek, which answers 0
// when it succeeds.
unsigned long FontFile::Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;
    return file->read(offset, buffer, count);
}

void FontFile::Close(FT_Stream stream) {
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    close(file->file_);
    file->file_ = -1;
    file->dropBlocks();
}

void FontFile::dropBlocks() {
    for (Block& block : blocks_)
        block = {};
}

unsigned long FontFile::read(unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A part as large as a block (a whole table FreeType keeps) is read straight.
    if (count >= kBlockSize) return readDirect(offset, buffer, count);
    unsigned long done = 0;
    while (done < count) {
        const unsigned long at = offset + done;
        const Block* held = block(at - at % kBlockSize);
        if (!held || at >= held->start + held->length) break;  // the end of the file
        const unsigned long part = std::min(count - done, held->start + held->length - at);
        std::memcpy(buffer + done, held->bytes.data() + (at - held->start), part);
        done += part;
    }
    return done;
}

unsigned long FontFile::readDirect(unsigned long offset, unsigned char* buffer,
                                   unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got =
            pread(file_, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// The block that starts at `start`, read into the least recently used one if no block
// holds it; null when it cannot be read.
const FontFile::Block* FontFile::block(unsigned long start) {
    ++uses_;
    for (Block& held : blocks_)
        if (held.length > 0 && held.start == start) {
            held.lastUse = uses_;
            return &held;
        }
    Block& oldest =
        *std::min_element(blocks_.begin(), blocks_.end(),
                          [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
    oldest.bytes.resize(kBlockSize);
    oldest.length = 0;
    const unsigned long got = readDirect(start, oldest.bytes.data(), kBlockSize);
    if (got == 0) return nullptr;
    oldest.start = start;
    oldest.length = got;
    oldest.lastUse = uses_;
    return &oldest;
}

}  // namespace huevista
