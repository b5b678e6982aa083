// Loading a .PCX picture in chunks.
//
// The compressed data is never held apart from the picture: each chunk (at
// most 61440 bytes) is read into the last bytes of the work block, and the
// chunk is limited so that its read area never begins before the midpoint
// between the decoded part and the end of the kept image area. A run that
// still outgrows the space stops the decoder, and the bytes it left are read
// again with the next chunk. The whole load so takes one block of about the
// picture's size, or of what the screen shows of it.
//
// The decoded data goes to the block in stretches: the whole image area
// when every decoded byte is kept, otherwise one kept line (or one row's
// kept planes) at a time, with the bytes between them dropped. Once the
// last kept byte is in, the rest of the file is not read.

#include <algorithm>
#include <cstring>

#include "formats/pcx_loader.hpp"
#include "formats/pcx_run_length.hpp"
#include "os/streams.hpp"

namespace vod {
namespace {

// The stretches of the block the decoded bytes go to, in order, and how
// many decoded bytes are dropped before each.
class KeptStretches {
public:
    explicit KeptStretches(const PcxLayout& l)
        : lines_(l.kept.image_bytes > 0 ? l.kept.plane_lines : 0),
          line_bytes_(static_cast<std::uint64_t>(l.kept.bytes_per_line)),
          planes_(l.kept.planes),
          // Between two kept planes of a row: the rest of the line and the
          // start of the next. After a row's last kept plane: also the
          // planes that are not kept.
          gap_in_row_(static_cast<std::uint64_t>(l.bytes_per_line - l.kept.bytes_per_line)),
          gap_after_row_(gap_in_row_ + static_cast<std::uint64_t>(l.planes - l.kept.planes) *
                                           static_cast<std::uint64_t>(l.bytes_per_line)),
          drop_next_(static_cast<std::uint64_t>(l.kept.first_row) *
                         static_cast<std::uint64_t>(l.planes) *
                         static_cast<std::uint64_t>(l.bytes_per_line) +
                     static_cast<std::uint64_t>(l.kept.first_byte)) {}

    // Moves to the next stretch; false when every kept line is done.
    bool next() {
        if (line_ >= lines_) return false;
        out = static_cast<std::size_t>(static_cast<std::uint64_t>(line_) * line_bytes_);
        drop = drop_next_;
        std::uint64_t gap = 0;
        // Lines with nothing dropped between them make one stretch: all
        // that are left, or the rest of the row, or one line.
        if (gap_in_row_ == 0 && gap_after_row_ == 0) {
            line_ = lines_;
        } else if (gap_in_row_ == 0) {
            const std::int64_t row_end = line_ + (planes_ - plane_);
            gap = row_end <= lines_ ? gap_after_row_ : 0;
            line_ = std::min(row_end, lines_);
            plane_ = 0;
        } else {
            ++plane_;
            gap = plane_ == planes_ ? gap_after_row_ : gap_in_row_;
            if (plane_ == planes_) plane_ = 0;
            ++line_;
        }
        end = static_cast<std::size_t>(static_cast<std::uint64_t>(line_) * line_bytes_);
        drop_next_ = gap;
        return true;
    }

    std::size_t out = 0;     // where the stretch's next byte goes
    std::size_t end = 0;     // the end of the stretch
    std::uint64_t drop = 0;  // decoded bytes still to drop before it

private:
    std::int64_t lines_ = 0;
    std::uint64_t line_bytes_ = 0;
    int planes_ = 0;
    std::uint64_t gap_in_row_ = 0;
    std::uint64_t gap_after_row_ = 0;
    std::uint64_t drop_next_ = 0;
    std::int64_t line_ = 0;
    int plane_ = 0;
};

// Step 6 of the load: decodes the data chunk by chunk until it is used up
// or every kept byte is in.
class ChunkDecoder {
public:
    ChunkDecoder(Block& work, const PcxLayout& l)
        : work_(work), kept_(l), image_bytes_(l.kept.image_bytes) {
        more_ = kept_.next();
    }

    PcxResult run(PcxSource& source, std::int64_t data_length) {
        const std::size_t image_bytes = static_cast<std::size_t>(image_bytes_);
        const std::int64_t room = static_cast<std::int64_t>(work_.size() - image_bytes);
        std::int64_t remaining = data_length;
        while (remaining > 0 && settle_run()) {
            std::int64_t chunk = std::min<std::int64_t>(pcx_chunk_size, remaining);
            const std::int64_t limit =
                static_cast<std::int64_t>(image_bytes - kept_.out) / 2 + room;
            chunk = std::min(chunk, limit);
            const std::size_t n = static_cast<std::size_t>(chunk);
            const std::size_t at = work_.size() - n;
            if (source.read(work_.data() + at, n) != n) return PcxResult::cannot_read;
            const std::size_t unconsumed = decode_chunk(at, at + n);
            // Once every kept byte is in, the rest of the data is not needed.
            if (!more_) break;
            // Without the seek the bytes left over would be lost: the picture
            // cannot be read.
            if (unconsumed > 0 && !source.seek_back(unconsumed)) return PcxResult::cannot_read;
            // A run byte that is the very last byte of the data can never be
            // completed; reading it again would go on for ever.
            if (unconsumed == n) break;
            remaining -= chunk - static_cast<std::int64_t>(unconsumed);
        }
        // A file cut short leaves compressed bytes where its last lines would
        // be: the lines it does not have are shown blank instead.
        const std::size_t done = more_ ? kept_.out : image_bytes;
        std::fill(work_.data() + done, work_.data() + image_bytes, std::uint8_t{0});
        return PcxResult::shown;
    }

private:
    // Copies left over from a run go first to what is dropped, then to the
    // stretches. False when every kept byte is in.
    bool settle_run() {
        while (more_) {
            if (run_left_ > 0 && kept_.drop > 0) {
                const std::uint64_t d = std::min<std::uint64_t>(run_left_, kept_.drop);
                kept_.drop -= d;
                run_left_ -= static_cast<std::size_t>(d);
            }
            if (kept_.drop == 0 && kept_.out < kept_.end && run_left_ > 0) {
                const std::size_t n = std::min(run_left_, kept_.end - kept_.out);
                std::memset(work_.data() + kept_.out, run_value_, n);
                kept_.out += n;
                run_left_ -= n;
            }
            if (kept_.drop == 0 && kept_.out == kept_.end) {
                more_ = kept_.next();
                continue;
            }
            if (run_left_ == 0) return true;
        }
        return false;
    }

    // Decodes work[at, in_end); returns the bytes left unconsumed.
    std::size_t decode_chunk(std::size_t at, std::size_t in_end) {
        std::size_t i = at;
        while (settle_run()) {
            if (kept_.drop > 0) {
                const PcxDropStep d = drop_pcx_bytes(work_.bytes(), i, in_end, kept_.drop);
                i = d.in;
                kept_.drop -= d.dropped;
                run_left_ = d.run_left;
                run_value_ = d.run_value;
                if (d.stop == PcxStop::input_used) return 0;
                if (d.stop == PcxStop::split_run) return in_end - i;
                continue;
            }
            const PcxDecodeStep step =
                decode_pcx_stretch(work_.bytes(), kept_.out, kept_.end, i, in_end);
            kept_.out = step.out;
            i = step.in;
            run_left_ = step.run_left;
            run_value_ = step.run_value;
            switch (step.stop) {
                case PcxStop::input_used:
                    return 0;
                case PcxStop::split_run:
                case PcxStop::overrun:
                    return in_end - i;
                case PcxStop::output_full:
                    break;
            }
        }
        return 0;
    }

    Block& work_;
    KeptStretches kept_;
    std::int64_t image_bytes_ = 0;
    bool more_ = false;
    std::size_t run_left_ = 0;
    std::uint8_t run_value_ = 0;
};

PcxPicture load_with_layout(PcxSource& source, PcxPicture picture) {
    const PcxLayout& l = picture.layout;
    // Checked before allocating: a hostile header may ask for terabytes.
    if (!pcx_fits_memory(l) ||
        !(picture.work = allocate_block_for_overwrite(static_cast<std::size_t>(l.work_size)))) {
        picture.code = PcxResult::no_memory;
        return picture;
    }
    const std::int64_t file_length = source.length();
    const std::int64_t data_length = file_length - static_cast<std::int64_t>(pcx_header_size);
    if (file_length < 0 || data_length < 0) {
        picture.work.reset();
        picture.code = PcxResult::cannot_read;
        return picture;
    }
    ChunkDecoder decoder(*picture.work, l);
    picture.code = decoder.run(source, data_length);
    if (picture.code != PcxResult::shown) {
        picture.work.reset();
        return picture;
    }
    std::uint8_t* const flags = picture.work->data() + l.flags_offset;
    std::fill(flags, flags + l.kept.plane_lines, std::uint8_t{0});
    if (l.kept.planes > 1) reorder_picture_planes(picture.work->bytes(), l);
    // The block is not cleared when it is allocated: the planes the file
    // lacks are 0 here, where the spare line, the flags and the last chunk
    // were, and every other byte up to the shown lines has been written.
    const std::int64_t shown_bytes = l.shown_lines * l.kept.bytes_per_line;
    if (shown_bytes > l.kept.image_bytes)
        std::fill(picture.work->data() + l.kept.image_bytes, picture.work->data() + shown_bytes,
                  std::uint8_t{0});
    return picture;
}

// Reads the header; false (and the code set) when it is short.
bool read_header(PcxSource& source, PcxPicture& picture) {
    std::array<std::uint8_t, pcx_header_size> head{};
    if (source.read(head.data(), head.size()) != head.size()) {
        picture.code = PcxResult::cannot_read;
        return false;
    }
    picture.header = parse_pcx_header(head);
    return true;
}

}  // namespace

std::size_t PcxFileSource::read(std::uint8_t* to, std::size_t count) {
    std::size_t got = 0;
    (void)stream_.read_at(offset_, std::span<std::uint8_t>(to, count), got);
    offset_ += static_cast<std::int64_t>(got);
    return got;
}

bool PcxFileSource::seek_back(std::size_t count) {
    if (static_cast<std::int64_t>(count) > offset_) return false;
    offset_ -= static_cast<std::int64_t>(count);
    return true;
}

std::int64_t PcxFileSource::length() {
    // The position the length leaves does not matter: reads give their own.
    const FileResult<std::int64_t> length = stream_.length();
    return length.value_or(-1);
}

std::size_t PcxMemorySource::read(std::uint8_t* to, std::size_t count) {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0) std::memcpy(to, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

bool PcxMemorySource::seek_back(std::size_t count) {
    if (count > position_) return false;
    position_ -= count;
    return true;
}

PcxPicture load_pcx_picture(PcxSource& source, int screen_planes) {
    PcxPicture picture{};
    if (!read_header(source, picture)) return picture;
    picture.layout = pcx_layout(picture.header, screen_planes);
    return load_with_layout(source, std::move(picture));
}

PcxPicture load_pcx_picture(PcxSource& source, const PcxScreen& screen) {
    PcxPicture picture{};
    if (!read_header(source, picture)) return picture;
    picture.layout = pcx_layout(picture.header, screen);
    return load_with_layout(source, std::move(picture));
}

}  // namespace vod
