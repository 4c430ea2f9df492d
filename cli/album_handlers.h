// The album command's handlers: each runs one command on an open store
// and returns the text for standard output in the chosen format.
#pragma once

#include "cli/album_command.h"
#include "cli/output_format.h"
#include "core/store/album_store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

struct TAlbumContext {
    TAlbumStore& Store;
    const TAlbumOptions& Options;
    TOutputFormat Format;
    std::istream& In;
    std::function<std::uint32_t()> Tick;
};

using TAlbumHandler = std::string (*)(const TAlbumContext& context);

// Albums and their settings.
std::string ListAlbums(const TAlbumContext& context);
std::string NewAlbum(const TAlbumContext& context);
std::string AlbumSettings(const TAlbumContext& context);
std::string RenameAlbum(const TAlbumContext& context);
std::string DeleteAlbum(const TAlbumContext& context);

// What the collector records.
std::string RecordPacket(const TAlbumContext& context);
std::string AddPictures(const TAlbumContext& context);
std::string GivePictures(const TAlbumContext& context);
std::string UndoStep(const TAlbumContext& context);
std::string RedoStep(const TAlbumContext& context);
std::string StepHistory(const TAlbumContext& context);

// The album's state and lists.
std::string ShowAlbum(const TAlbumContext& context);
std::string MissingList(const TAlbumContext& context);
std::string DoublesList(const TAlbumContext& context);
std::string SwapWithFriend(const TAlbumContext& context);

// Forecasts and rarity.
std::string ForecastAlbum(const TAlbumContext& context);
std::string AlbumRarity(const TAlbumContext& context);

// A step as JSON, as `history` writes it.
nlohmann::ordered_json StepAsJson(const TAlbumLayout& layout, const TStep& step);

// Moving an album.
std::string ExportAlbum(const TAlbumContext& context);
std::string ImportAlbum(const TAlbumContext& context);
