/*
 * Encodes a surface as PNG into a string in memory, then hands the finished bytes to
 * atomicWriteFile. SDL_image writes through an SDL_RWops whose callbacks find their Sink in the
 * hidden data pointer. The target path is touched only after encoding has succeeded.
 */
#include "engine/sdl/png_file.h"

#include <SDL_image.h>

#include "engine/engine.h"
#include "engine/system.h"

namespace eng::sdl {

namespace {

// An SDL_RWops that appends everything written to a string.
struct Sink {
    std::string data;
    Sint64 pos = 0;
};

Sink* sinkOf(SDL_RWops* rw) { return static_cast<Sink*>(rw->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw)->data.size()); }

// Seeking past the end is allowed and changes only the position; a target before the start returns
// -1 and leaves the position alone.
Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink* s = sinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? s->pos
                                          : static_cast<Sint64>(s->data.size());
    if (base + offset < 0) return -1;
    s->pos = base + offset;
    return s->pos;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sinkWrite(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    Sink* s = sinkOf(rw);
    const size_t bytes = size * n;
    const size_t at = static_cast<size_t>(s->pos);
    // Grows the string only as far as needed, so a write after seeking back overwrites in place:
    // with 10 bytes held and the position at 8, writing 4 grows it to 12 and replaces bytes 8 to
    // 11.
    if (s->data.size() < at + bytes) s->data.resize(at + bytes);
    s->data.replace(at, bytes, static_cast<const char*>(p), bytes);
    s->pos += static_cast<Sint64>(bytes);
    return n;
}

// Frees only the SDL_RWops; the Sink lives on the stack of writePngFile and is still read after
// this.
int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        logError("cannot write the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close rw, so it must not be freed or used again here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        logError("cannot make the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!atomicWriteFile(path, sink.data, &why)) {
        logError("cannot write the screenshot " + path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace eng::sdl
