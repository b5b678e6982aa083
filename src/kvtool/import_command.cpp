// kvtool import [options] PICTURE OUT.PCX
#include <charconv>
#include <cstdio>
#include <ostream>

#include "formats/ega_colours.hpp"
#include "formats/item_path.hpp"
#include "formats/pcx_writer.hpp"
#include "kvtool/commands.hpp"
#include "kvtool/output_targets.hpp"
#include "os/whole_file.hpp"
#include "toolkit/pictures/dithering.hpp"
#include "toolkit/pictures/picture_fit.hpp"

namespace vod::kvtool {

using namespace toolkit;
namespace {

// An unset `box` stands for the whole screen of `mode`, and an empty copy name means that copy is
// not written.
struct ImportOptions {
    std::string picture;
    std::string output;
    ScreenMode mode;
    std::optional<PictureSize> box;
    bool standard_palette = false;
    bool icon = false;  // --icon: the standard palette, in which icons are drawn
    Dither dither = Dither::floyd_steinberg;
    std::string scaled_copy;  // PPM of the picture before its colours are cut down
    std::string result_copy;  // PPM of the picture as converted
};

// Counting the conversions checks the whole text: "320x240" converts three and is taken, while
// "320x240px" also fills `extra`, giving four, and is refused. Zero and negative sizes pass here;
// parse_options refuses them once the screen is known.
std::optional<PictureSize> parse_size(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    return PictureSize{w, h};
}

const char* dither_name(Dither d) {
    switch (d) {
        case Dither::none:
            return "no dithering";
        case Dither::ordered:
            return "ordered dithering";
        case Dither::floyd_steinberg:
            return "Floyd-Steinberg dithering";
    }
    return "";
}

// A binary PPM: a text header, then the raw bytes, three a pixel. A 2 x 1 picture gets "P6\n2
// 1\n255\n", 11 bytes, followed by 6 bytes of colour. The caller must pass width * height * 3
// bytes, as the header is not checked against them.
std::vector<std::uint8_t> ppm(const std::vector<std::uint8_t>& rgb, int width, int height) {
    const std::string head =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    return bytes;
}

// These ids tie the rows of import_options to the cases in parse_options; a new option needs an
// id, a row and a case.
enum ImportOptionId {
    size_id,
    rows_id,
    dither_id,
    standard_palette_id,
    icon_id,
    scaled_copy_id,
    result_copy_id
};

// The third field tells whether the option takes a value. The zero in the second gives it no
// one-letter form.
constexpr CommandOption import_options[] = {
    {"size", 0, true, size_id},
    {"rows", 0, true, rows_id},
    {"dither", 0, true, dither_id},
    {"standard-palette", 0, false, standard_palette_id},
    {"icon", 0, false, icon_id},
    {"scaled-copy", 0, true, scaled_copy_id},
    {"result-copy", 0, true, result_copy_id},
};

// Returns the usage complaint, empty when the options read.
std::string parse_options(const ParsedCommandLine& line, ImportOptions& o) {
    // Options are taken in the order given, so a later one overrides an earlier one of its kind.
    // Checks that need two options together wait until after the loop.
    for (const GivenOption& given : line.options) {
        const std::string& word = given.value;
        switch (given.id) {
            case size_id:
                o.box = parse_size(word);
                if (!o.box) return "--size takes WIDTHxHEIGHT, for example 320x240";
                break;
            case rows_id: {
                int rows = 0;
                const auto [end, ec] =
                    std::from_chars(word.data(), word.data() + word.size(), rows);
                // The number must use up the whole word: "43" does, but "43x" stops at the x and
                // is refused, as is an empty word. screen_mode then turns down row counts it has
                // no mode for.
                const auto mode = ec == std::errc() && end == word.data() + word.size()
                                      ? screen_mode(rows)
                                      : std::nullopt;
                if (!mode) return "--rows takes 25, 43 or 60";
                o.mode = *mode;
                break;
            }
            case dither_id: {
                const auto d = parse_dither(word);
                if (!d) return "--dither takes none, ordered or fs";
                o.dither = *d;
                break;
            }
            case standard_palette_id:
                o.standard_palette = true;
                break;
            // Setting both flags lets the conversion look at `standard_palette` alone; `icon` only
            // changes the wording of the report.
            case icon_id:
                o.icon = true;
                o.standard_palette = true;
                break;
            case scaled_copy_id:
                o.scaled_copy = word;
                break;
            case result_copy_id:
                o.result_copy = word;
                break;
            default:
                break;
        }
    }
    const std::vector<std::string>& names = line.operands;
    if (names.size() != 2) return "give the picture and the .PCX file to write";
    o.picture = names[0];
    o.output = names[1];
    if (o.output.empty()) return "the .PCX file to write has no name";
    // Each name that is "-" counts as one, so OUT.PCX "-" with --result-copy - gives 2 and is
    // refused: two pictures in one stream could not be told apart. A copy not asked for has an
    // empty name and counts as 0.
    const int to_standard_output = int{is_standard_stream(o.output)} +
                                   int{is_standard_stream(o.scaled_copy)} +
                                   int{is_standard_stream(o.result_copy)};
    if (to_standard_output > 1) return "only one of the files written can be the standard output";
    // Checked here and not while reading --size, because a --rows further along the line can still
    // change the screen.
    if (o.box && (o.box->width < 1 || o.box->width > o.mode.width_px || o.box->height < 1 ||
                  o.box->height > o.mode.height_px))
        return "--size must lie within the screen of " + std::to_string(o.mode.width_px) + " x " +
               std::to_string(o.mode.height_px);
    return {};
}

// The picture in 16 colours, and how far it looks from the picture.
struct Conversion {
    // `palette` holds EGA values, while `pixels` holds positions 0 to 15 in it. `result` is
    // therefore three times as long as `pixels`.
    EgaPalette palette;
    std::vector<std::uint8_t> pixels;  // colour indices
    std::vector<std::uint8_t> result;  // their colours, 3 bytes a pixel
    double seen_error = 0;
};

// Converts the scaled picture with one given palette and measures the outcome, so that two
// palettes can be compared by `seen_error`. The error is taken against the scaled picture, not the
// source, since both sides must have the same width and height.
Conversion convert_colours(const RgbPicture& scaled, const EgaPalette& palette, Dither dither) {
    Conversion c;
    c.palette = palette;
    std::array<Rgb, 16> colours{};
    // The EGA values are turned into RGB once, and both the dithering and the result copy use this
    // table, so an index means the same colour in each.
    for (std::size_t i = 0; i < 16; ++i) colours[i] = ega_to_rgb(palette[i]);
    c.pixels = dither_picture(scaled, colours, dither);
    c.result.reserve(c.pixels.size() * 3);
    for (const std::uint8_t i : c.pixels)
        c.result.insert(c.result.end(), {colours[i].red, colours[i].green, colours[i].blue});
    c.seen_error = seen_rms_error(scaled.rgb, c.result, scaled.width, scaled.height);
    return c;
}

}  // namespace

// The path is: options, output names, input, decoding, scaling, conversion, writing, report.
// Everything that can refuse the input comes before the first write, so a bad picture leaves
// existing output files untouched.
ExitStatus import_command(const Arguments& args, std::ostream& standard_out, std::ostream& err) {
    const SubcommandLine read =
        read_subcommand_line("import", args, import_options, standard_out, err);
    if (read.done) return *read.done;
    ImportOptions o;
    if (const std::string complaint = parse_options(read.line, o); !complaint.empty())
        return usage_error("import", complaint, err);
    // All the names are tested before the picture is read; copies not asked for are skipped.
    for (const std::string* file : {&o.output, &o.scaled_copy, &o.result_copy})
        if (!file->empty() && !output_apart_from_applications(*file, err))
            return ExitStatus::failed;
    const auto bytes = read_input(o.picture, err);
    if (!bytes) return ExitStatus::failed;
    // A picture written to the standard output leaves it to the picture.
    const bool report_to_err = is_standard_stream(o.output) || is_standard_stream(o.scaled_copy) ||
                               is_standard_stream(o.result_copy);
    // From here `out` is the stream for the report only, which may be the error stream.
    std::ostream& out = report_to_err ? err : standard_out;
    // Pictures go through `standard_out` and not `out`: with "-" as a file name `out` is the error
    // stream, and the picture would land there.
    const auto write_out = [&](const std::string& path, const std::vector<std::uint8_t>& data) {
        return write_output(path, data, standard_out, err);
    };
    // Each status but `decoded` has its own message and ends the command, so the code after the
    // switch can rely on `decoded.picture`.
    const DecodedPicture decoded = decode_picture(*bytes);
    switch (decoded.status) {
        case DecodeStatus::decoded:
            break;
        case DecodeStatus::unknown_format:
            err << "kvtool: " << o.picture << ": not a PNG, JPEG, GIF or BMP picture\n";
            return ExitStatus::failed;
        case DecodeStatus::empty:
            err << "kvtool: " << o.picture << ": the picture is empty: it has no pixels\n";
            return ExitStatus::failed;
        case DecodeStatus::too_large:
            err << "kvtool: " << o.picture << ": more than " << max_picture_pixels
                << " pixels: too large\n";
            return ExitStatus::failed;
        case DecodeStatus::damaged:
            err << "kvtool: " << o.picture << ": cannot be decoded (" << decoded.reason << ")\n";
            return ExitStatus::failed;
    }
    const RgbPicture& source = decoded.picture;
    // Without --size the box is the full screen. The box is a limit handed to fitted_size; the
    // picture's real size is what that returns, and everything below uses `size`.
    const PictureSize box = o.box.value_or(PictureSize{o.mode.width_px, o.mode.height_px});
    const PictureSize size = fitted_size({source.width, source.height}, o.mode, box);
    const RgbPicture scaled = resize_picture(source, size);
    // With the standard palette asked for this is the only conversion. Otherwise it is the first
    // of two candidates, made with colours chosen from the scaled picture, so after dropping to
    // the final size.
    Conversion chosen = convert_colours(
        scaled, o.standard_palette ? standard_ega_palette() : choose_ega_palette(scaled), o.dither);
    // The chosen colours are kept only when they look at least as close as
    // the standard 16 do.
    bool standard_won = false;
    if (!o.standard_palette) {
        // The same scaled picture and the same dithering are used again, so the two errors differ
        // only through the palette.
        Conversion standard = convert_colours(scaled, standard_ega_palette(), o.dither);
        // Strictly less, so a tie keeps the chosen colours: 9.50 against 9.50 stays, while 9.49
        // for the standard palette replaces them.
        if (standard.seen_error < chosen.seen_error) {
            chosen = std::move(standard);
            standard_won = true;
        }
    }
    // These refer into `chosen`, whichever candidate won. Only its `pixels` are moved away below;
    // palette and result must stay whole for the copies and the report.
    const EgaPalette& palette = chosen.palette;
    const std::vector<std::uint8_t>& result = chosen.result;
    PcxImage image;
    image.width = size.width;
    image.height = size.height;
    image.pixels = std::move(chosen.pixels);
    image.palette = colour_map(palette);

    // The .PCX is written first, then the copies. A copy that fails gives a failed exit and no
    // report, but the .PCX is already in place.
    if (!write_out(o.output, encode_pcx(image))) return ExitStatus::failed;
    if (!o.scaled_copy.empty() &&
        !write_out(o.scaled_copy, ppm(scaled.rgb, size.width, size.height)))
        return ExitStatus::failed;
    if (!o.result_copy.empty() && !write_out(o.result_copy, ppm(result, size.width, size.height)))
        return ExitStatus::failed;

    // The first figure compares pixel by pixel; the second is the measure by which the palettes
    // were compared.
    char error[64];
    std::snprintf(error, sizeof error, "%.2f a dot, %.2f as seen", rms_error(scaled.rgb, result),
                  seen_rms_error(scaled.rgb, result, size.width, size.height));
    out << o.output << ": " << size.width << " x " << size.height << " pixels for the "
        << o.mode.width_px << " x " << o.mode.height_px << " screen, from " << source.width << " x "
        << source.height << "\n";
    // The order of the tests matters: --icon also sets `standard_palette`, so `icon` has to be
    // asked first or its wording would never appear.
    out << "palette ("
        << (o.icon               ? "the standard 16, in which an icon is drawn"
            : o.standard_palette ? "the standard 16"
            : standard_won       ? "the standard 16, closer as seen than 16 chosen of the 64"
                                 : "16 of the 64 EGA colours")
        << "), EGA values:";
    // Two hex digits a value, in palette order, so the position in the line is the colour index: 7
    // is printed as " 07".
    for (const std::uint8_t v : palette) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %02x", v);
        out << hex;
    }
    out << "\n" << dither_name(o.dither) << "\n";
    out << "colour error against the scaled picture (root mean square a primary, of 255): " << error
        << " over 3 x 3 pixels\n";
    // Only for colours chosen from the picture; when the standard 16 were used, asked for or as
    // the closer ones, the note would not apply.
    if (!o.standard_palette && !standard_won)
        out << "note: a button's icon is drawn in the standard palette, not in these colours: "
               "import a picture for an icon with --icon\n";
    // The standard output has no path whose ending could be judged.
    if (!is_standard_stream(o.output) && !applies_pcx_palette(o.output))
        out << "note: the viewer applies the palette only to an item path ending in \".pcx\" in "
               "lower case\n";
    return ExitStatus::ok;
}

}  // namespace vod::kvtool
