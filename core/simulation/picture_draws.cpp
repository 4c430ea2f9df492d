/*
 * Hands out picture numbers from a mapped copy of the generator's block, with a read position of
 * its own that goes back to the source before a new block is made.
 */
#include "core/simulation/picture_draws.h"

#include "core/simulation/vector_clones.h"

namespace {

SAMMELBILDER_CLONES
void MapToPictures(const std::uint32_t* __restrict words, std::uint32_t* __restrict pictures,
                   std::uint32_t n)
{
    for (std::uint32_t i = 0; i < TRandomSource::StateSize; ++i)
        pictures[i] = static_cast<std::uint32_t>((std::uint64_t{words[i]} * n) >> 32);
}

} // namespace

void TPictureDraws::Refill()
{
    // With a limit of 0, Index_ is just the 0 set by Resume; writing it back would make a used-up
    // block look unread.
    if (Limit_ != 0)
        Source_.Index_ = Index_;
    Source_.PrepareBlock();
    Index_ = Source_.Index_;
    Limit_ = TRandomSource::StateSize;
    MapBlock();
}

void TPictureDraws::Resume()
{
    Open_ = true;
    if (Source_.Seed_ != Source_.SeedMark_ || Source_.Index_ >= TRandomSource::StateSize) {
        // A pending seed or a used-up block: the first draw refills.
        Index_ = 0;
        Limit_ = 0;
        return;
    }
    Index_ = Source_.Index_;
    Limit_ = TRandomSource::StateSize;
    MapBlock();
}

void TPictureDraws::MapBlock()
{
    BlockStart_ = Source_.Position() - Source_.Index_;
    MapToPictures(Source_.Block_.data(), Pictures_, AlbumSize_);
}
