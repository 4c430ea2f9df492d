#include "core/swapmeet/family_swaps.h"

#include "core/swapmeet/picture_market.h"
#include "core/swapmeet/residual_network.h"

#include <algorithm>
#include <map>

namespace {

// The participants in the order they get a picture of the same level:
// priority 1 first, then 2, ..., then those without one; by index within.
std::vector<std::vector<std::size_t>> PriorityGroups(const TSwapMeetInput& input)
{
    std::map<int, std::vector<std::size_t>> byPriority;
    std::vector<std::size_t> without;
    for (std::size_t p = 0; p < input.Participants.size(); ++p) {
        if (const auto priority = input.Participants[p].Priority)
            byPriority[*priority].push_back(p);
        else
            without.push_back(p);
    }
    std::vector<std::vector<std::size_t>> groups;
    for (auto& [priority, members] : byPriority)
        groups.push_back(std::move(members));
    groups.push_back(std::move(without));
    return groups;
}

// The shares rising level by level; `sinkEdge[p]` carries participant p's
// share, `canReceive[p]` bounds it.
class TLevels {
public:
    TLevels(TResidualNetwork& residual, std::vector<std::size_t> sinkEdge, std::vector<std::int64_t> canReceive)
        : Residual_(residual), SinkEdge_(std::move(sinkEdge)), Most_(std::move(canReceive)),
          Open_(Most_.size())
    {
        for (std::size_t p = 0; p < Most_.size(); ++p)
            Open_[p] = Most_[p] > 0;
    }

    void Run(const std::vector<std::vector<std::size_t>>& groups)
    {
        std::int64_t level = 0;
        std::int64_t stride = 1;
        while (std::find(Open_.begin(), Open_.end(), true) != Open_.end()) {
            // While nobody stops, everyone open is lifted by a stride at
            // once, the stride doubling; where that fails, it halves down
            // to single levels, taken group by group.
            if (stride > 1) {
                if (TryLiftAll(level + stride)) {
                    level += stride;
                    stride *= 2;
                } else {
                    stride /= 2;
                }
                continue;
            }
            ++level;
            bool someoneStopped = false;
            for (const std::vector<std::size_t>& group : groups)
                someoneStopped |= LiftGroup(group, level);
            stride = someoneStopped ? 1 : 2;
        }
    }

private:
    std::int64_t Cap(std::size_t p, std::int64_t level) const { return std::min(level, Most_[p]); }

    // Everyone open gets up to `level` (or all they can take), or nothing
    // changes.
    bool TryLiftAll(std::int64_t level)
    {
        TResidualNetwork::TSaved saved = Residual_.Saved();
        for (std::size_t p = 0; p < Open_.size(); ++p) {
            if (Open_[p])
                Residual_.SetCapacity(SinkEdge_[p], Cap(p, level));
        }
        Residual_.Grow(Source, Sink);
        for (std::size_t p = 0; p < Open_.size(); ++p) {
            if (Open_[p] && Residual_.Flow(SinkEdge_[p]) < Cap(p, level)) {
                Residual_.Restore(std::move(saved));
                return false;
            }
        }
        CloseTheFull();
        return true;
    }

    // The group's open members take their picture of `level` where they
    // can; those who cannot stop for good. Returns whether one stopped.
    bool LiftGroup(const std::vector<std::size_t>& group, std::int64_t level)
    {
        bool any = false;
        for (const std::size_t p : group) {
            if (Open_[p]) {
                Residual_.SetCapacity(SinkEdge_[p], Cap(p, level));
                any = true;
            }
        }
        if (!any)
            return false;
        Residual_.Grow(Source, Sink);
        bool stopped = false;
        for (const std::size_t p : group) {
            if (Open_[p] && Residual_.Flow(SinkEdge_[p]) < Cap(p, level)) {
                Residual_.SetCapacity(SinkEdge_[p], Residual_.Flow(SinkEdge_[p]));
                Open_[p] = false;
                stopped = true;
            }
        }
        CloseTheFull();
        return stopped;
    }

    void CloseTheFull()
    {
        for (std::size_t p = 0; p < Open_.size(); ++p) {
            if (Open_[p] && Residual_.Flow(SinkEdge_[p]) == Most_[p])
                Open_[p] = false;
        }
    }

    static constexpr std::size_t Source = 0;
    static constexpr std::size_t Sink = 1;
    TResidualNetwork& Residual_;
    std::vector<std::size_t> SinkEdge_;
    std::vector<std::int64_t> Most_;
    std::vector<bool> Open_;
};

}  // namespace

std::vector<TSwapTransfer> FamilySwaps(const TSwapMeetInput& input)
{
    const std::vector<TPictureDemand> market = PictureMarket(input);
    const std::size_t people = input.Participants.size();
    const std::size_t source = 0;
    const std::size_t sink = 1;
    auto receiving = [](std::size_t participant) { return 2 + participant; };
    auto pictureNode = [people](std::size_t index) { return 2 + people + index; };
    std::vector<std::int64_t> canReceive(people, 0);
    for (const TPictureDemand& demand : market) {
        for (const std::uint32_t taker : demand.Takers)
            ++canReceive[taker];
    }

    // Every picture's pile, then its takers, so picture `index`'s taker
    // edges are numbered from firstTakerEdge[index] on; then one edge per
    // participant to the sink, opened level by level.
    std::vector<std::size_t> firstTakerEdge(market.size());
    std::vector<std::size_t> sinkEdge(people);
    TResidualNetwork residual(2 + people + market.size(), [&](auto add) {
        for (std::size_t index = 0; index < market.size(); ++index) {
            const TPictureDemand& demand = market[index];
            // No more of a picture can be placed than there are takers, so
            // the pile counts at most that many: the spare counts summed
            // could outgrow 32 bits, the takers never do.
            std::int64_t pile = 0;
            for (const TPictureOffer& offer : demand.Offers)
                pile = std::min<std::int64_t>(pile + offer.Spare, static_cast<std::int64_t>(demand.Takers.size()));
            add(source, pictureNode(index), pile, 0);
            firstTakerEdge[index] = add(pictureNode(index), receiving(demand.Takers[0]), 1, 0);
            for (std::size_t k = 1; k < demand.Takers.size(); ++k)
                add(pictureNode(index), receiving(demand.Takers[k]), 1, 0);
        }
        for (std::size_t participant = 0; participant < people; ++participant)
            sinkEdge[participant] = add(receiving(participant), sink, 0, 0);
    });
    TLevels(residual, std::move(sinkEdge), std::move(canReceive)).Run(PriorityGroups(input));

    std::vector<TSwapTransfer> transfers;
    std::vector<std::int64_t> given;
    std::vector<std::uint32_t> receivers;
    for (std::size_t index = 0; index < market.size(); ++index) {
        const TPictureDemand& demand = market[index];
        receivers.clear();
        for (std::size_t k = 0; k < demand.Takers.size(); ++k) {
            if (residual.Flow(firstTakerEdge[index] + k) > 0)
                receivers.push_back(demand.Takers[k]);
        }
        // Copies leave the pile from the givers in input order.
        given.clear();
        auto left = static_cast<std::int64_t>(receivers.size());
        for (const TPictureOffer& offer : demand.Offers) {
            const std::int64_t from = std::min<std::int64_t>(offer.Spare, left);
            given.push_back(from);
            left -= from;
        }
        PairHandovers(demand, given, receivers, transfers);
    }
    return transfers;
}
