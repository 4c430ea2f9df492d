// TPictureDraws: the picture numbers of a hot loop, a block at a time.
//
// Maps the generator's current block of outputs to picture numbers for one
// album size at once (the upper half of u * n, exactly as
// `TRandomSource::DrawPicture`), so that the loop reads a picture number per
// draw and does no multiplication. The outputs consumed and the seeding rule
// are exactly those of `DrawPicture`.
//
// While the draws are open nothing else may draw from or seed the source.
// `Pause` writes the read position back; `Resume` takes it up again and maps
// the block anew, since code run in between (a progress step) may have
// drawn for another album size.
#pragma once

#include "core/simulation/random_source.h"

#include <cstdint>

class TPictureDraws {
public:
    TPictureDraws(TRandomSource& source, std::int32_t albumSize)
        : Source_(source), AlbumSize_(static_cast<std::uint32_t>(albumSize))
    {
        Resume();
    }
    ~TPictureDraws()
    {
        if (Open_)
            Pause();
    }
    TPictureDraws(const TPictureDraws&) = delete;
    TPictureDraws& operator=(const TPictureDraws&) = delete;

    // The picture numbers of the next `Available()` draws; `Consume(k)`
    // takes the first k of them. When none is left, `Refill` maps the next
    // block.
    const std::uint32_t* Pictures() const { return Pictures_ + Index_; }
    std::uint32_t Available() const { return Limit_ - Index_; }
    void Consume(std::uint32_t count) { Index_ += count; }
    void Refill();

    // Outputs consumed since the source's last seeding.
    std::uint64_t Position() const
    {
        return Limit_ == 0 ? Source_.Position() : BlockStart_ + Index_;
    }

    void Pause()
    {
        if (Limit_ != 0)
            Source_.Index_ = Index_;
        Open_ = false;
    }
    void Resume();

private:
    // Reads the pictures and the position directly, in registers.
    friend class TCollector;

    void MapBlock();

    TRandomSource& Source_;
    const std::uint32_t AlbumSize_;
    std::uint32_t Index_ = 0;
    // 0 while a seed is pending or the block is used up.
    std::uint32_t Limit_ = 0;
    std::uint64_t BlockStart_ = 0;
    bool Open_ = false;
    alignas(64) std::uint32_t Pictures_[TRandomSource::StateSize];
};
