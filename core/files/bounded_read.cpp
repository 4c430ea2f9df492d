/*
 * Collects bytes from a callback into one growing string until the end, an error or the limit.
 * Excess length is recognised by the bytes that arrive, not by the size hint, which only sizes the
 * first buffer and is passed on in Size.
 */
#include "core/files/bounded_read.h"

#include <algorithm>
#include <istream>

namespace {

// The first buffer for a stream of unknown length.
constexpr std::size_t FirstChunk = 64 * 1024;

}  // namespace

TFileRead ReadBounded(const std::function<std::ptrdiff_t(char*, std::size_t)>& read, std::uintmax_t sizeHint,
                      std::size_t limit)
{
    TFileRead result;
    result.Size = sizeHint;
    // One byte past what is expected, so that the end shows without growing.
    const std::size_t ceiling = limit + 1;
    // The minimum is taken before the cast, so a huge hint is not truncated where size_t is
    // narrower.
    std::size_t room = sizeHint > 0 ? static_cast<std::size_t>(std::min<std::uintmax_t>(sizeHint + 1, ceiling))
                                    : std::min(FirstChunk, ceiling);
    std::string& bytes = result.Bytes;
    bytes.resize(room);
    std::size_t filled = 0;
    for (;;) {
        // Growing first keeps the room above 0; a read into no room would return 0 and pass for
        // the end.
        if (filled == bytes.size()) {
            if (bytes.size() >= ceiling)
                break;
            // A hint of 100 that proves too small goes from 101 bytes straight to 65536, if the
            // limit allows, and doubles from there.
            bytes.resize(std::min(ceiling, std::max(bytes.size() * 2, FirstChunk)));
        }
        const std::ptrdiff_t got = read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            result.Fault = TReadFault::Unreadable;
            bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        result.Fault = TReadFault::TooLong;
        bytes.clear();
        // clear() alone would keep the large buffer allocated.
        bytes.shrink_to_fit();
        return result;
    }
    bytes.resize(filled);
    return result;
}

TFileRead ReadWholeStream(std::istream& in, std::size_t limit)
{
    return ReadBounded(
        [&in](char* buffer, std::size_t room) -> std::ptrdiff_t {
            // A short read sets the stream's fail bit, yet gcount() still tells what arrived. The
            // next call then extracts nothing and returns 0, which ends the loop.
            in.read(buffer, static_cast<std::streamsize>(room));
            if (in.bad())
                return -1;
            return static_cast<std::ptrdiff_t>(in.gcount());
        },
        0, limit);
}
