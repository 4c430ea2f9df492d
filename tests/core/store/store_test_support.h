// What the store's tests share: a fresh folder per test, the bytes of a
// file, a small album, the counts that a history adds up to, and the
// child program that records packets into a store.
#pragma once

#include "core/store/album_store.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return Path_; }
    std::string File(const std::string& name) const { return Path_ + "/" + name; }

private:
    std::string Path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<std::string> FolderEntries(const std::string& folder);

// "1-20" with packets of 5, a packet price of 1.50, orders at 0.20 plus 2.
TAlbumLayout SmallLayout();
TAlbumSettings SmallSettings();
// Packets of `size` pictures, no prices.
TAlbumSettings PacketsOf(std::int32_t size);

// The copies per picture that the steps of `history` add up to, replayed
// without the store.
std::vector<std::int32_t> ReplayCounts(const std::vector<THistoryStep>& history, std::int32_t pictures);

// The packet the child program records as its `index`-th: `size` pictures
// of an album of `pictures`, the same on every run.
std::vector<std::int32_t> ChildPacket(std::uint32_t seed, std::int64_t index, std::int32_t pictures, std::int32_t size);

// Result of `PRAGMA integrity_check` on the file, read directly.
std::string IntegrityCheck(const std::string& path);
