/*
 * Walks a TrueType font the way stb_truetype will, before it is baked, and turns the first thing
 * that does not hold into a message naming the table. The stages run in a fixed order, since each
 * leans on what the one before stored: the table directory, the counts and height, the glyph
 * offsets, then the character map. The characters FontGlyphs covers are mapped to glyphs, and
 * those outlines are measured, composites recursively, and held against the atlas. A failed check
 * throws from whatever depth it is found at, and FontProblem catches it and hands back the text,
 * empty when nothing was refused. ReadFont puts that check between loading a file and returning
 * its bytes.
 */
#include "platform/render/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/AssetFile.h"

namespace engine {
namespace {

// A refusal, thrown inside the check only and turned into its message.
struct Refused {
  std::string what;
};

// Throws, so code after a failed check can rely on the condition without a return of its own.
[[noreturn]] void Refuse(const std::string& table, const std::string& what) { throw Refused{table + ": " + what}; }

// Held in 64 bits, though the file stores 32, so that an offset plus a position inside the table
// cannot wrap.
struct Table {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Reads of the font's big-endian numbers, each inside the file (or one of its tables) or
// refused.
class Bytes {
 public:
  // Neither the bytes nor the name is copied; both must outlive the reader. Positions count from
  // the start of the span, so a reader over one table takes offsets relative to that table.
  Bytes(std::span<const std::uint8_t> data, const char* whole) : data_(data), whole_(whole) {}

  // Compares by subtracting from the size, which cannot wrap as a sum could. With 100 bytes, 4
  // bytes at 98 are refused because only 2 remain; a length of 0 at 100 passes.
  void Need(std::uint64_t at, std::uint64_t length, const std::string& table, const std::string& what) const {
    if (at > data_.size() || length > data_.size() - at) {
      Refuse(table, what + (what.ends_with('s') ? " lie" : " lies") + " past the end of " + whole_);
    }
  }
  std::uint32_t U8(std::uint64_t at, const std::string& table, const std::string& what) const {
    Need(at, 1, table, what);
    return data_[at];
  }
  std::uint32_t U16(std::uint64_t at, const std::string& table, const std::string& what) const {
    Need(at, 2, table, what);
    return std::uint32_t{data_[at]} << 8 | data_[at + 1];
  }
  std::int32_t S16(std::uint64_t at, const std::string& table, const std::string& what) const {
    // The cast reads the same 16 bits as two's complement, so 0xFFFE becomes -2.
    return static_cast<std::int16_t>(U16(at, table, what));
  }
  std::uint32_t U32(std::uint64_t at, const std::string& table, const std::string& what) const {
    Need(at, 4, table, what);
    return std::uint32_t{data_[at]} << 24 | std::uint32_t{data_[at + 1]} << 16 | std::uint32_t{data_[at + 2]} << 8 |
           data_[at + 3];
  }

 private:
  std::span<const std::uint8_t> data_;
  const char* whole_;
};

// What a glyph's outline gives stb_truetype's shape builder.
struct Outline {
  std::uint64_t vertices = 0;  // at most this many
  double reach = 0;            // the largest |coordinate| of any vertex
  int nesting = 0;             // composites inside composites below it
};

// Far above any real glyph; keeps a font of nested composites from costing without end.
constexpr int kMaxComponentDepth = 16;
// 1,048,576. A simple glyph stays below it, since its contour ends are 16-bit: at most 65,536
// points and two more for each of 32,767 contours. Only composites can reach it, as their parts'
// counts add up at each level.
constexpr std::uint64_t kMaxGlyphVertices = 1 << 20;

// Good for a single Check: the stages append to the same members, so a second call would add
// another run of offsets to starts_. The font's bytes are viewed, not owned.
class FontWalk {
 public:
  explicit FontWalk(std::span<const std::uint8_t> font) : font_(font), bytes_(font, "the file") {}

  void Check() {
    Directory();
    Metrics();
    Locations();
    const Table cmap = Find("cmap", 4);
    // The character map is read inside its own table, so no subtable reaches another.
    cmap_.emplace(font_.subspan(cmap.offset, cmap.length), "the table");
    // Many characters may share a glyph, such as 0 for those the font lacks, so a set keeps each
    // glyph once.
    const std::uint64_t index_map = CharacterMap();
    std::set<std::uint32_t> glyphs;
    for (int codepoint = FontGlyphs::kFirst; codepoint < FontGlyphs::kFirst + FontGlyphs::kCount; ++codepoint) {
      const std::uint32_t glyph = GlyphOf(index_map, static_cast<std::uint32_t>(codepoint));
      // Must come before Shape, which looks up starts_ at the glyph and the one after it without a
      // check of its own.
      if (glyph >= glyph_count_) {
        Refuse("cmap", "maps character " + std::to_string(codepoint) + " to glyph " + std::to_string(glyph) +
                           ", but the font has " + std::to_string(glyph_count_) + " glyphs");
      }
      glyphs.insert(glyph);
    }
    for (const std::uint32_t glyph : glyphs) Shape(glyph, 0);
    // Runs after Shape, which has shown that each glyph with any bytes holds its whole ten-byte
    // header; the box is read here without asking that again.
    for (const std::uint32_t glyph : glyphs) FitsAtlas(glyph);
  }

 private:
  // The header takes 12 bytes, then come 16 bytes a table: the tag at 0, the offset at 8, the
  // length at 12. Ten tables therefore need the first 172 bytes of the file.
  void Directory() {
    const std::uint32_t tag = bytes_.U32(0, "font", "the header");
    constexpr std::uint32_t kTrueType = 0x00010000;
    constexpr std::uint32_t kAppleTrueType = 0x74727565;  // "true"
    constexpr std::uint32_t kOpenType = 0x4f54544f;       // "OTTO"
    if (tag == kOpenType) Refuse("font", "has CFF outlines; only TrueType outlines are read");
    if (tag != kTrueType && tag != kAppleTrueType) Refuse("font", "is not a TrueType font");
    const std::uint32_t tables = bytes_.U16(4, "font", "the table count");
    bytes_.Need(12, std::uint64_t{16} * tables, "font", "the table directory");
    for (std::uint32_t i = 0; i < tables; ++i) {
      const std::uint64_t record = 12 + std::uint64_t{16} * i;
      std::string name;
      for (int c = 0; c < 4; ++c) name += static_cast<char>(bytes_.U8(record + c, "font", "a table tag"));
      const Table table{bytes_.U32(record + 8, "font", "a table offset"), bytes_.U32(record + 12, "font", "a table length")};
      // Done for every record, used or not, so that whatever Find returns lies wholly inside the
      // file.
      bytes_.Need(table.offset, table.length, name, "the table");
      // stb_truetype takes the first table of each tag.
      tables_.emplace(name, table);
    }
  }

  // An offset of 0 counts as absent. The minimum length lets the caller read its fixed fields
  // without leaving the table.
  Table Find(const std::string& name, std::uint64_t at_least) const {
    const auto found = tables_.find(name);
    if (found == tables_.end() || found->second.offset == 0) Refuse(name, "the font has no such table");
    if (found->second.length < at_least) {
      Refuse(name, "has " + std::to_string(found->second.length) + " bytes; at least " + std::to_string(at_least) +
                       " are needed");
    }
    return found->second;
  }

  void Metrics() {
    const Table maxp = Find("maxp", 6);
    glyph_count_ = bytes_.U16(maxp.offset + 4, "maxp", "the glyph count");
    if (glyph_count_ == 0) Refuse("maxp", "the font has no glyphs");
    const Table head = Find("head", 54);
    long_offsets_ = bytes_.U16(head.offset + 50, "head", "the location format");
    if (long_offsets_ > 1) Refuse("head", "the location format is " + std::to_string(long_offsets_) + ", not 0 or 1");
    const Table hhea = Find("hhea", 36);
    const std::int32_t ascent = bytes_.S16(hhea.offset + 4, "hhea", "the ascent");
    const std::int32_t descent = bytes_.S16(hhea.offset + 6, "hhea", "the descent");
    if (ascent <= descent) Refuse("hhea", "the ascent is not above the descent, so the font has no height");
    // Above zero after the check. The descent is usually negative: 1900 and -500 give 2400.
    height_ = ascent - descent;
    const std::uint32_t long_metrics = bytes_.U16(hhea.offset + 34, "hhea", "the count of metrics");
    // At least one full metric is needed because later glyphs take the last one's advance; no more
    // than the glyph count keeps the unsigned subtraction below from wrapping.
    if (long_metrics == 0 || long_metrics > glyph_count_) {
      Refuse("hhea", "gives " + std::to_string(long_metrics) + " glyph metrics for " + std::to_string(glyph_count_) +
                         " glyphs");
    }
    // Full metrics take 4 bytes and each remaining glyph 2: ten glyphs with four full metrics need
    // 16 + 12 = 28. Only the length matters here, so the table is not kept.
    Find("hmtx", std::uint64_t{4} * long_metrics + std::uint64_t{2} * (glyph_count_ - long_metrics));
  }

  // There is one entry more than there are glyphs, so that the last glyph has an end too. The
  // short format stores half the offset: an entry of 300 means byte 600.
  void Locations() {
    const std::uint64_t entry = long_offsets_ ? 4 : 2;
    const Table loca = Find("loca", entry * (std::uint64_t{glyph_count_} + 1));
    glyf_ = Find("glyf", 0);
    std::uint64_t previous = 0;
    for (std::uint32_t glyph = 0; glyph <= glyph_count_; ++glyph) {
      const std::uint64_t at = loca.offset + entry * glyph;
      const std::uint64_t start = long_offsets_ ? bytes_.U32(at, "loca", "an entry") : 2 * bytes_.U16(at, "loca", "an entry");
      // Offsets that never fall keep the length of each glyph, its successor's start less its own,
      // from wrapping. Equal starts are allowed and mean a glyph without an outline.
      if (start < previous || start > glyf_.length) {
        Refuse("loca", "glyph " + std::to_string(glyph) + " starts at " + std::to_string(start) +
                           ", outside the glyf table or before the glyph ahead of it");
      }
      starts_.push_back(start);
      previous = start;
    }
  }

  // The subtable stb_truetype picks: the last Unicode one of the directory.
  std::uint64_t CharacterMap() const {
    const Bytes& cmap = *cmap_;
    const std::uint32_t subtables = cmap.U16(2, "cmap", "the subtable count");
    cmap.Need(4, std::uint64_t{8} * subtables, "cmap", "its subtable directory");
    std::optional<std::uint64_t> chosen;
    for (std::uint32_t i = 0; i < subtables; ++i) {
      const std::uint64_t record = 4 + std::uint64_t{8} * i;
      const std::uint32_t platform = cmap.U16(record, "cmap", "a platform");
      const std::uint32_t encoding = cmap.U16(record + 2, "cmap", "an encoding");
      // Platform 0 is Unicode under any encoding; platform 3 is Windows, where 1 is the basic
      // plane and 10 the full range. A later match replaces an earlier one, and the format is
      // looked at only afterwards, with no falling back.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        chosen = cmap.U32(record + 4, "cmap", "a subtable offset");
      }
    }
    if (!chosen) Refuse("cmap", "has no Unicode subtable");
    const std::uint32_t format = cmap.U16(*chosen, "cmap", "the Unicode subtable");
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13) {
      Refuse("cmap", "the Unicode subtable has format " + std::to_string(format) + "; formats 0, 4, 6, 12 and 13 are read");
    }
    return *chosen;
  }

  // stb_truetype's lookup, read for read.
  std::uint32_t GlyphOf(std::uint64_t map, std::uint32_t codepoint) const {
    const std::string cmap = "cmap";
    const std::uint32_t format = cmap_->U16(map, cmap, "the subtable");
    if (format == 0) {
      const std::uint32_t length = cmap_->U16(map + 2, cmap, "the subtable of format 0");
      // The length includes the 6-byte header, so character 65 sits at byte 71 and needs a length
      // of at least 72.
      return codepoint + 6 < length ? cmap_->U8(map + 6 + codepoint, cmap, "the subtable of format 0") : 0;
    }
    if (format == 6) {
      const std::uint32_t start = cmap_->U16(map + 6, cmap, "the subtable of format 6");
      const std::uint32_t count = cmap_->U16(map + 8, cmap, "the subtable of format 6");
      // A start of 32 and a count of 95 cover 32 to 126; character 65 is then entry 33, 66 bytes
      // into the array. The sum is taken in 32 bits and cannot wrap.
      if (codepoint < start || codepoint >= start + count) return 0;
      return cmap_->U16(map + 10 + 2 * std::uint64_t{codepoint - start}, cmap, "the subtable of format 6");
    }
    if (format == 4) return SegmentGlyph(map, codepoint);
    const std::string what = "the subtable of format " + std::to_string(format);
    const std::uint32_t groups = cmap_->U32(map + 12, cmap, what);
    // Also bounds the count: a table is shorter than 4 GiB, so 12 bytes a group leaves fewer than
    // 2^31 groups and the signed cast below cannot go negative.
    cmap_->Need(map + 16, std::uint64_t{12} * groups, cmap, what + "'s groups");
    std::int64_t low = 0;
    auto high = static_cast<std::int64_t>(static_cast<std::int32_t>(groups));
    // Searches the groups from low up to but not including high. Each turn narrows that range, so
    // the loop ends whatever order the groups are in.
    while (low < high) {
      const std::int64_t mid = low + ((high - low) >> 1);
      const std::uint64_t group = map + 16 + 12 * static_cast<std::uint64_t>(mid);
      const std::uint32_t start = cmap_->U32(group, cmap, what);
      const std::uint32_t end = cmap_->U32(group + 4, cmap, what);
      if (codepoint < start) {
        high = mid;
      } else if (codepoint > end) {
        low = mid + 1;
      } else {
        const std::uint32_t glyph = cmap_->U32(group + 8, cmap, what);
        // Format 12 counts glyphs up along the group, format 13 gives all its characters one
        // glyph. For characters 65 to 90 starting at glyph 36, character 67 is glyph 38 in the
        // first and 36 in the second.
        return format == 12 ? glyph + (codepoint - start) : glyph;
      }
    }
    return 0;
  }

  // Format 4's binary search takes its steps from the subtable's own header, so the header
  // must agree with the segment count for the search to stay inside the segments.
  std::uint32_t SegmentGlyph(std::uint64_t map, std::uint32_t codepoint) const {
    const std::string cmap = "cmap";
    const std::string what = "the subtable of format 4";
    // The header stores this count, the search range and the range shift doubled, as byte
    // distances, so they are halved here.
    const std::uint32_t segments = cmap_->U16(map + 6, cmap, what) >> 1;
    std::uint32_t search_range = cmap_->U16(map + 8, cmap, what) >> 1;
    std::uint32_t selector = cmap_->U16(map + 10, cmap, what);
    const std::uint32_t range_shift = cmap_->U16(map + 12, cmap, what) >> 1;
    std::uint32_t power = 1;
    std::uint32_t log = 0;
    while (power * 2 <= segments) {
      power *= 2;
      ++log;
    }
    // Power is the largest power of two not above the segment count. Ten segments need a search
    // range of 8, a selector of 3 and a range shift of 2.
    if (segments == 0 || search_range != power || selector != log || range_shift != segments - power) {
      Refuse(cmap, "the subtable of format 4 has a search header that does not fit its " + std::to_string(segments) +
                       " segments");
    }
    const std::uint64_t ends = map + 14;
    // Four arrays of 2 bytes a segment, with 2 bytes of padding after the first. The glyph array
    // behind them is checked when it is read.
    cmap_->Need(ends, 8 * std::uint64_t{segments} + 2, cmap, what + "'s segments");
    std::uint64_t search = ends;
    // With ten segments the search begins at segment 0 or 2, leaving eight to choose from. It then
    // steps back one and may advance by 4, 2 and 1, so after the final step forward it stands at
    // most on segment 9, the last.
    if (codepoint >= cmap_->U16(search + range_shift * 2, cmap, what)) search += range_shift * 2;
    search -= 2;
    while (selector != 0) {
      search_range >>= 1;
      if (codepoint > cmap_->U16(search + search_range * 2, cmap, what)) search += search_range * 2;
      --selector;
    }
    search += 2;
    // Back from a byte distance to a segment index. The arrays follow in the order ends, padding,
    // starts, deltas, range offsets; for ten segments the last three begin 22, 42 and 62 bytes
    // after the ends.
    const std::uint64_t item = (search - ends) >> 1;
    const std::uint64_t start_at = ends + segments * 2 + 2 + 2 * item;
    const std::uint32_t start = cmap_->U16(start_at, cmap, what);
    const std::uint32_t last = cmap_->U16(ends + 2 * item, cmap, what);
    // The search settles on a segment even for a character in a gap between two, so both limits
    // are tested.
    if (codepoint < start || codepoint > last) return 0;
    const std::uint64_t range_offset_at = ends + segments * 6 + 2 + 2 * item;
    const std::uint32_t range_offset = cmap_->U16(range_offset_at, cmap, what);
    if (range_offset == 0) {
      // The delta is added modulo 65536: character 65 with a delta of -29 is glyph 36.
      return (codepoint + static_cast<std::uint32_t>(cmap_->S16(ends + segments * 4 + 2 + 2 * item, cmap, what))) & 0xffff;
    }
    // The range offset counts from its own position in the file, not from the start of the array.
    return cmap_->U16(range_offset_at + range_offset + 2 * std::uint64_t{codepoint - start}, cmap,
                      "a glyph of the subtable of format 4");
  }

  // stb_truetype asserts that each glyph fits the atlas it bakes into; the hosts' atlases
  // are 16 text heights a side, so a glyph may be at most 15 of the font's heights across.
  void FitsAtlas(std::uint32_t glyph) const {
    const std::uint64_t start = starts_[glyph];
    // A glyph without bytes has no box to read.
    if (starts_[glyph + 1] == start) return;
    const auto coordinate = [&](std::uint64_t at) {
      return static_cast<std::int64_t>(bytes_.S16(glyf_.offset + start + at, "glyf", "a glyph box"));
    };
    constexpr std::int64_t kMaxHeights = 15;
    // The box holds the low x and y at 2 and 4 and the high ones at 6 and 8. A font height of 2000
    // allows 30,000 units each way.
    if (coordinate(6) - coordinate(2) > kMaxHeights * height_ || coordinate(8) - coordinate(4) > kMaxHeights * height_) {
      Refuse("glyf", "glyph " + std::to_string(glyph) + " is more than " + std::to_string(kMaxHeights) +
                         " times the font's height across");
    }
  }

  // The outline stb_truetype builds for `glyph`, each read checked against the glyph's
  // own bytes; composites are walked once each and may not contain themselves.
  Outline Shape(std::uint32_t glyph, int depth) {
    const std::string where = "glyph " + std::to_string(glyph);
    // stb_truetype recurses once per level, so the depth counts on every path to a glyph.
    const auto nested_too_deep = [&](const Outline& outline) {
      // A stored outline may be fine in one place and too deep in another: with 3 levels below it,
      // it passes at depth 13 and is refused at 14.
      if (depth + outline.nesting > kMaxComponentDepth) {
        Refuse("glyf", where + " nests composites more than " + std::to_string(kMaxComponentDepth) + " deep");
      }
    };
    if (const auto done = outlines_.find(glyph); done != outlines_.end()) {
      nested_too_deep(done->second);
      return done->second;
    }
    // Nothing is known of the levels below yet, so this tests the depth alone and stops the
    // recursion before it goes further.
    nested_too_deep({});
    // The set holds the glyphs between the outermost one and this one, so meeting a member again
    // is a cycle. It is erased on the way out, which lets siblings share a component.
    if (!walking_.insert(glyph).second) Refuse("glyf", where + " contains itself");
    const std::uint64_t start = starts_[glyph];
    const std::uint64_t end = starts_[glyph + 1];
    Outline outline;
    if (end > start) {
      // Reads inside the glyph's own bytes, which loca placed inside the table.
      const auto read16 = [&](std::uint64_t at) {
        if (at + 2 > end - start) Refuse("glyf", where + " runs past its end");
        return bytes_.U16(glyf_.offset + start + at, "glyf", where);
      };
      const auto contours = static_cast<std::int16_t>(read16(0));
      const auto x0 = static_cast<std::int16_t>(read16(2));
      const auto y0 = static_cast<std::int16_t>(read16(4));
      const auto x1 = static_cast<std::int16_t>(read16(6));
      const auto y1 = static_cast<std::int16_t>(read16(8));
      if (x0 > x1 || y0 > y1) Refuse("glyf", where + " has a box whose corners are the wrong way round");
      // A positive count is a simple outline, a negative one a composite. Zero leaves the outline
      // empty.
      if (contours > 0) {
        outline = Simple(start, end - start, contours, where);
      } else if (contours < 0) {
        outline = Composite(start, end - start, depth, where);
      }
    }
    walking_.erase(glyph);
    outlines_.emplace(glyph, outline);
    return outline;
  }

  Outline Simple(std::uint64_t start, std::uint64_t length, int contours, const std::string& where) const {
    // Starts behind the contour count and the box, five 16-bit numbers. What follows has no
    // offsets of its own, so it must be read in order: contour ends, instructions, flags, all x
    // steps, all y steps.
    std::uint64_t at = 10;
    const auto byte = [&]() {
      if (at >= length) Refuse("glyf", where + " runs past its end");
      return bytes_.U8(glyf_.offset + start + at++, "glyf", where);
    };
    const auto word = [&]() {
      // A statement of its own, because the order of two calls within one expression is not fixed
      // and each moves the position.
      const std::uint32_t high = byte();
      return high << 8 | byte();
    };
    std::int64_t previous_end = -1;
    std::int64_t before_last = -1;
    for (int c = 0; c < contours; ++c) {
      const std::int64_t contour_end = word();
      // Each contour must end after the one before, so none is empty. Starting from -1 lets the
      // first consist of point 0 alone.
      if (contour_end <= previous_end) Refuse("glyf", where + " has contours that do not end in order");
      before_last = previous_end;
      previous_end = contour_end;
    }
    const auto points = static_cast<std::uint64_t>(previous_end + 1);
    const std::uint32_t instructions = word();
    // This may jump past the glyph's end; the first flag read then refuses it, as there is at
    // least one point.
    at += instructions;
    std::vector<std::uint32_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
      const std::uint32_t flag = byte();
      flags.push_back(flag);
      if ((flag & 8) != 0) {
        // A count byte follows a flag with this bit and says how many more points share it: flag 9
        // then 3 covers four points. Copies beyond the last point are dropped.
        for (std::uint32_t repeat = byte(); repeat > 0 && flags.size() < points; --repeat) flags.push_back(flag);
      }
    }
    // stb_truetype looks one point ahead of a contour that starts off the curve, past the
    // last point when that contour is the last point alone.
    if ((flags.back() & 1) == 0 && previous_end - before_last == 1) {
      Refuse("glyf", where + " ends in a contour of one point off the curve");
    }
    // stb_truetype sums each axis in 32 bits and keeps the low 16 of each sum.
    constexpr std::int64_t kSumLimit = std::int64_t{1} << 30;
    double reach = 0;
    // Bits 2 and 4 mark a one-byte step in x and y, and the bits 8 times higher, 16 and 32, give
    // its sign. Without the short bit, the higher bit means no movement and no bytes; otherwise a
    // signed 16-bit step follows.
    for (const std::uint32_t axis : {2u, 4u}) {
      std::int64_t sum = 0;
      for (const std::uint32_t flag : flags) {
        if ((flag & axis) != 0) {
          const std::int64_t step = byte();
          sum += (flag & (axis * 8)) != 0 ? step : -step;
        } else if ((flag & (axis * 8)) == 0) {
          sum += static_cast<std::int16_t>(word());
        }
        // Tested at every point: 65,536 steps of -32,768 would add up to -2^31, the very edge of
        // 32 bits.
        if (sum > kSumLimit || sum < -kSumLimit) Refuse("glyf", where + " moves its points beyond any coordinate");
        // A sum of 40,000 is kept as -25,536, so the reach is taken from the kept value and not
        // from the sum.
        const auto kept = static_cast<std::int16_t>(static_cast<std::uint16_t>(sum & 0xffff));
        reach = std::max(reach, std::fabs(static_cast<double>(kept)));
      }
    }
    // Two extra vertices a contour leave room for those added in opening and closing it. Nesting
    // stays 0.
    return {points + 2 * static_cast<std::uint64_t>(contours), reach};
  }

  // Reads component records until one lacks the flag for more, measuring each part through Shape.
  // A record takes at least 6 bytes, so the glyph's length ends the loop even if that flag is
  // always set.
  Outline Composite(std::uint64_t start, std::uint64_t length, int depth, const std::string& where) {
    std::uint64_t at = 10;
    const auto word = [&]() {
      if (at + 2 > length) Refuse("glyf", where + " runs past its end");
      const std::int32_t value = bytes_.S16(glyf_.offset + start + at, "glyf", where);
      at += 2;
      return value;
    };
    const auto byte = [&]() {
      if (at + 1 > length) Refuse("glyf", where + " runs past its end");
      return static_cast<std::int32_t>(static_cast<std::int8_t>(bytes_.U8(glyf_.offset + start + at++, "glyf", where)));
    };
    Outline outline;
    for (bool more = true; more;) {
      // The reader gives signed values; the mask restores the 16 unsigned bits, without which a
      // high component number would be wrong.
      const auto flags = static_cast<std::uint32_t>(word()) & 0xffff;
      const auto component = static_cast<std::uint32_t>(word()) & 0xffff;
      if ((flags & 2) == 0) Refuse("glyf", where + " places a component by its points, which stb_truetype cannot");
      float matrix[6] = {1, 0, 0, 1, 0, 0};
      // The offset comes before the scale in the record, as two words or two signed bytes, and
      // must be read even when it is zero to keep the position right.
      if ((flags & 1) != 0) {
        matrix[4] = static_cast<float>(word());
        matrix[5] = static_cast<float>(word());
      } else {
        matrix[4] = static_cast<float>(byte());
        matrix[5] = static_cast<float>(byte());
      }
      constexpr float kUnit = 16384.0f;
      if ((flags & 8) != 0) {
        // Scales are fixed point with 14 fraction bits: 8192 is 0.5. The three flags mean one
        // scale, one for each axis, or a full 2 by 2 matrix, and none leaves the identity.
        matrix[0] = matrix[3] = static_cast<float>(word()) / kUnit;
        matrix[1] = matrix[2] = 0;
      } else if ((flags & 64) != 0) {
        matrix[0] = static_cast<float>(word()) / kUnit;
        matrix[1] = matrix[2] = 0;
        matrix[3] = static_cast<float>(word()) / kUnit;
      } else if ((flags & 128) != 0) {
        for (int i = 0; i < 4; ++i) matrix[i] = static_cast<float>(word()) / kUnit;
      }
      if (component >= glyph_count_) {
        Refuse("glyf", where + " has a component, glyph " + std::to_string(component) + ", that the font lacks");
      }
      const Outline part = Shape(component, depth + 1);
      // stb_truetype scales each transformed point by the length of its matrix column and
      // stores it in 16 bits, so the result must stay inside them.
      const double m = std::hypot(double{matrix[0]}, double{matrix[1]});
      const double n = std::hypot(double{matrix[2]}, double{matrix[3]});
      const double reach_x = m * ((std::fabs(matrix[0]) + std::fabs(matrix[2])) * part.reach + std::fabs(matrix[4]));
      const double reach_y = n * ((std::fabs(matrix[1]) + std::fabs(matrix[3])) * part.reach + std::fabs(matrix[5]));
      if (std::max(reach_x, reach_y) >= 32767) {
        Refuse("glyf", where + " moves or scales a component beyond the coordinates a glyph can hold");
      }
      // Rounded up with one to spare, so that it is still a bound when this glyph is itself a
      // component: 100.5 becomes 102.
      outline.reach = std::max({outline.reach, std::ceil(reach_x) + 1, std::ceil(reach_y) + 1});
      outline.vertices += part.vertices;
      outline.nesting = std::max(outline.nesting, part.nesting + 1);
      // Tested after each component, so the total cannot grow far past the limit before it is
      // refused.
      if (outline.vertices > kMaxGlyphVertices) Refuse("glyf", where + " has more points than any glyph needs");
      more = (flags & 32) != 0;
    }
    return outline;
  }

  std::span<const std::uint8_t> font_;
  Bytes bytes_;
  // Empty until Check has found the table; CharacterMap and the lookups use it without testing.
  std::optional<Bytes> cmap_;
  std::map<std::string, Table> tables_;
  std::uint32_t glyph_count_ = 0;
  // 0 for 2-byte halved offsets, 1 for 4-byte ones.
  std::uint32_t long_offsets_ = 0;
  std::int64_t height_ = 0;
  Table glyf_;
  // Offsets into glyf, one more than there are glyphs.
  std::vector<std::uint64_t> starts_;
  // Finished glyphs, so a component shared by many composites is measured once.
  std::map<std::uint32_t, Outline> outlines_;
  std::set<std::uint32_t> walking_;
};

}  // namespace

// Only refusals become messages; another exception, such as running out of memory, passes through
// to the caller.
std::string FontProblem(std::span<const std::uint8_t> font) {
  try {
    FontWalk(font).Check();
  } catch (const Refused& refused) {
    return refused.what;
  }
  return {};
}

std::optional<std::string> ReadFont(const std::filesystem::path& file, std::string& problem) {
  std::optional<std::string> bytes = ReadAssetFile(file, AssetFileLimit::kFont, problem);
  if (!bytes) return std::nullopt;
  // Views the string's bytes without copying them. The assignment also clears the problem when the
  // font passes.
  problem = FontProblem(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!problem.empty()) return std::nullopt;
  return bytes;
}

}  // namespace engine
