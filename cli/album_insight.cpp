// The album command's handlers for what the packets opened tell: the
// forecast from where the album stands, and whether some sections are rarer.
#include "cli/album_handlers.h"
#include "cli/json_line.h"
#include "cli/album_text.h"

#include "core/forecast/album_forecast.h"
#include "core/album/album_state.h"
#include "core/forecast/album_rarity.h"
#include "core/forecast/on_track_text.h"
#include "core/forecast/rarity_text.h"
#include "core/collection/section_names.h"
#include "core/text/decimal_text.h"

#include <algorithm>
#include <cmath>

namespace {

using nlohmann::ordered_json;

// Joins the album's own packets with those of the albums named by --with, own ones first. One
// album that does not fit refuses the whole command, so a report never rests on part of the albums
// asked for.
std::vector<std::vector<std::int32_t>> PacketsOf(TAlbumStore& store, const TAlbum& album,
                                                 const std::vector<std::string>& others)
{
    std::vector<std::vector<std::int32_t>> packets = store.PacketLog(album.Name);
    for (const std::string& name : others) {
        const TAlbum other = store.Load(name);
        // Packets are lists of picture numbers, which mean the same in two albums only if both
        // have the same pictures. Checked before the other album's packets are added.
        if (!other.Layout.SamePictures(album.Layout))
            throw EStoreRefused("Das Album „" + name + "“ hat andere Bilder als „" + album.Name + "“");
        const auto more = store.PacketLog(name);
        packets.insert(packets.end(), more.begin(), more.end());
    }
    return packets;
}

// JSON has no infinity and no NaN, so an estimate or bound that is not finite is written as null.
ordered_json Number(double value)
{
    return std::isfinite(value) ? ordered_json(value) : ordered_json(nullptr);
}

} // namespace

std::string ForecastAlbum(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum album = context.Store.Load(o.Name);
    // The album's settings come first and the typed run options are read over them. Both must be
    // done before ForecastInput, which joins the result with where the album stands.
    TPlanInput settings = AlbumPlanSettings(album);
    ReadPlanRunOptions(o.Plan, settings, context.Tick);
    const TPlanInput input = ForecastInput(AlbumStandingOf(album), settings);
    TPlanControl control;
    control.Threads = o.Plan.Threads;
    const TPlanResult result = ComputePlan(input, control);
    // Only this album's own packets count for being on track, in the order the log returns them.
    const auto packets = context.Store.PacketLog(o.Name);
    const TOnTrack track = AlbumOnTrack(album, packets);
    // Handed to PlanOutput as an addition to the plan's own result. The three figures are set for
    // both formats; path and band follow only for JSON.
    ordered_json extra = {{"OnTrack",
                           {{"Packets", track.Packets},
                            {"Distinct", track.Distinct},
                            {"ShareBehind", track.ShareBehind}}}};
    if (context.Format == TOutputFormat::Json) {
        // The chart's own path and the band it is drawn over, a point per
        // packet count from none to those opened.
        ordered_json band = ordered_json::array();
        for (const TDistinctBandPoint& point : AlbumDistinctBand(album, static_cast<std::int64_t>(packets.size())))
            band.push_back({{"Packets", point.Packets}, {"Low", point.Low}, {"High", point.High}, {"Mean", point.Mean}});
        extra["OnTrack"]["Path"] = DistinctPath(packets);
        extra["OnTrack"]["Band"] = std::move(band);
    }
    return PlanOutput(input, result, context.Format, extra, OnTrackText(track, album.Spent()));
}

// Tests first and takes a factor afterwards, so the report printed with --take is the one the
// factor came from, not one made with the new layout.
std::string AlbumRarity(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum album = context.Store.Load(o.Name);
    const TAlbumLayout& layout = album.Layout;
    const auto packets = PacketsOf(context.Store, album, o.With);
    const TRarityReport report = TestAlbumRarity(layout, packets);

    std::string taken;
    if (o.Take) {
        const std::optional<std::size_t> named = SectionNamed(layout, *o.Take);
        if (!named)
            throw EStoreRefused("Das Album hat keinen Abschnitt „" + Excerpt(*o.Take) + "“");
        const std::size_t index = *named;
        // The section's index in the layout is used for the report too, so both must list the
        // sections in the same order. at() throws instead of reading past the end.
        const TSectionRarity& estimate = report.Sections.at(index);
        // A factor that is not finite or not above zero cannot be put into a layout. The refusal
        // comes before ChangeSettings, so nothing is written.
        if (!estimate.EnoughData || !std::isfinite(estimate.Factor) || estimate.Factor <= 0)
            throw EStoreRefused("Für „" + estimate.Name + "“ gibt es noch zu wenige Tüten, um einen Faktor zu schätzen");
        // Rounded to two places, as the note shows it: 0.4567 becomes 46 / 100 = 0.46. Rounding
        // can turn a small estimate into zero, as with 0.003, and the clamp lifts that to 0.01;
        // estimates above 100 are cut to 100.
        const double factor = std::clamp(std::round(estimate.Factor * 100) / 100, 0.01, 100.0);
        // One text for two uses: the note stored with the change and the line shown to the user.
        // The upper bound may be infinite and then reads "?".
        const std::string note = "Faktor " + DecimalText(factor, 2) + " für " + estimate.Name + " aus "
                                 + std::to_string(report.Packets) + " Tüten übernommen (95 %: "
                                 + DecimalText(estimate.FactorLow, 2) + " bis "
                                 + (std::isfinite(estimate.FactorHigh) ? DecimalText(estimate.FactorHigh, 2) : "?")
                                 + ")";
        // Settings and layout are changed by one call, so the settings are passed as loaded and
        // only the factor differs.
        context.Store.ChangeSettings(o.Name, album.Settings, layout.WithFactor(index, factor), note);
        taken = note + ".\n";
    }

    if (context.Format == TOutputFormat::Json) {
        ordered_json list = ordered_json::array();
        for (const TSectionRarity& s : report.Sections) {
            list.push_back({{"Name", s.Name}, {"Drawn", s.Drawn}, {"Expected", s.Expected},
                            {"ChiSquare", s.ChiSquare}, {"PValue", s.PValue},
                            {"AdjustedPValue", s.AdjustedPValue}, {"Verdict", VerdictWord(s.Verdict)},
                            {"Factor", Number(s.Factor)},
                            {"FactorLow", Number(s.FactorLow)}, {"FactorHigh", Number(s.FactorHigh)},
                            {"EnoughData", s.EnoughData}});
        }
        // "Taken" is the note without the two characters ".\n" appended above, so the length cut
        // here and that ending must change together. Without --take it is null.
        const ordered_json json = {{"Album", album.Name}, {"Packets", report.Packets},
                                   {"Drawn", report.Drawn}, {"ChiSquare", report.ChiSquare},
                                   {"DegreesOfFreedom", report.DegreesOfFreedom},
                                   {"PValue", report.PValue}, {"AdjustedPValue", report.AdjustedPValue},
                                   {"Tests", report.Tests}, {"EnoughData", report.EnoughData},
                                   {"Sections", list}, {"Taken", taken.empty() ? ordered_json(nullptr) : ordered_json(taken.substr(0, taken.size() - 2))}};
        return JsonLine(json);
    }
    std::string text = RarityText(report);
    // Makes sure that the line about the factor taken starts on a line of its own.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + taken;
}
