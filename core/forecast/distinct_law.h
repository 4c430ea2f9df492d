// The exact law of the number of different pictures in an album of
// pictures of equal odds, packet by packet: the chain in which a packet of
// p distinct pictures, opened when k different pictures are held, brings
// j new ones with the hypergeometric probability C(N-k, j) C(k, p-j) /
// C(N, p).
//
// The chain only moves up, so one array updated from the top down carries
// it; rows are built as the occupied range reaches them and dropped once
// it has passed them. Masses below 1e-48 are dropped, which changes no
// printed figure.
#pragma once

#include <cstdint>
#include <vector>

class TDistinctLaw {
public:
    // Needs 1 <= packetSize <= album.
    TDistinctLaw(std::int32_t album, std::int32_t packetSize);

    // One more packet opened.
    void Step();
    // One more packet of `packetSize` pictures (1 .. album), such as a torn
    // one of fewer; its rows are not kept.
    void Step(std::int32_t packetSize);

    // P(different pictures = k), for 0 <= k <= album.
    double At(std::int64_t k) const { return Mass_[static_cast<std::size_t>(k)]; }
    // Every k with mass lies in Low() .. High().
    std::int64_t Low() const { return Low_; }
    std::int64_t High() const { return High_; }
    // P(the album is not yet complete).
    double Unfinished() const { return Unfinished_; }

private:
    std::int64_t Album_;
    std::int64_t PacketSize_;
    std::vector<double> Mass_;
    std::vector<std::int64_t> RowFirst_;
    std::vector<std::vector<double>> Rows_;
    std::int64_t Low_ = 0;
    std::int64_t High_ = 0;
    double Unfinished_ = 1;
};
