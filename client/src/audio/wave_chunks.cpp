#include "client/src/audio/wave_chunks.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

namespace client::audio {
namespace {

using namespace std::string_view_literals;

enum class ByteOrder : std::uint8_t { Little, Big };

// How the chunks of one kind of container are laid out, and which of them libsndfile needs to read the samples.
struct ChunkLayout {
  ByteOrder order;
  std::size_t header;      // the container's own header: its id, its size and its form
  std::size_t id_bytes;    // 4, or a 16-byte GUID in Wave64
  std::size_t size_bytes;  // 4, or 8 in Wave64
  std::size_t align;       // a chunk begins at an even offset, or at a multiple of 8 in Wave64
  bool size_holds_header;  // Wave64 counts a chunk's own 24-byte header in its size
  std::span<const std::string_view> kept;
  std::string_view samples;  // the kept chunk that holds the samples
};

constexpr std::array<std::string_view, 4> kRiffKept{"ds64", "fmt ", "fact", "data"};
constexpr std::array<std::string_view, 3> kAiffKept{"FVER", "COMM", "SSND"};
constexpr std::array<std::string_view, 3> kWave64Kept{
    "fmt \xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv,
    "fact\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv,
    "data\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A"sv,
};

// A 32-bit size of RF64 that says the true one is in the ds64 chunk.
constexpr std::uint64_t kSizeInDs64 = 0xFFFFFFFF;
// The ds64 chunk begins with the file's size after its first 8 bytes, then the data chunk's size, 8 bytes each, the
// count of frames, 8 bytes, and the count of entries in a table of the sizes of other chunks, 4 bytes. libsndfile reads
// those 28 bytes and then reads on as if the next chunk began there, so whatever the chunk holds past them would be
// parsed as chunks of their own: the view gives it those 28 bytes alone, with no table, as it keeps no other chunk
// that the table could size.
constexpr std::size_t kDs64Sizes = 16;
constexpr std::size_t kDs64Bytes = 28;

std::optional<ChunkLayout> layout_of(std::string_view file) {
  const std::string_view id = file.substr(0, 4);
  if (id == "RIFF" || id == "RF64") return ChunkLayout{ByteOrder::Little, 12, 4, 4, 2, false, kRiffKept, "data"};
  if (id == "RIFX") return ChunkLayout{ByteOrder::Big, 12, 4, 4, 2, false, kRiffKept, "data"};
  if (id == "FORM") return ChunkLayout{ByteOrder::Big, 12, 4, 4, 2, false, kAiffKept, "SSND"};
  if (id == "riff") return ChunkLayout{ByteOrder::Little, 40, 16, 8, 8, true, kWave64Kept, kWave64Kept[2]};
  return std::nullopt;
}

std::uint64_t number_in(std::string_view bytes, ByteOrder order) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = order == ByteOrder::Big ? i : bytes.size() - 1 - i;
    value = (value << 8U) | static_cast<std::uint8_t>(bytes[at]);
  }
  return value;
}

std::string bytes_of(std::uint64_t value, std::size_t count, ByteOrder order) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = order == ByteOrder::Big ? count - 1 - i : i;
    bytes[at] = static_cast<char>((value >> (8 * i)) & 0xFFU);
  }
  return bytes;
}

// Where the chunk after one that ends at `end` begins: past the padding that makes its length even, or a multiple of 8
// in Wave64.
std::size_t next_chunk(std::size_t end, const ChunkLayout& layout) {
  return (end + layout.align - 1) / layout.align * layout.align;
}

struct KeptChunk {
  std::string_view id;
  std::size_t body;      // where its bytes begin in the file
  std::uint64_t length;  // of its bytes, as far as the file holds them
  bool sized_by_ds64;    // an RF64 data chunk whose 32-bit size points to the ds64 chunk
};

// A recorder that stops before it closes its file leaves the sizes that it wrote first: 8 for a RIFF file, which holds
// nothing past its form then, and 0 for the data chunk. libsndfile reads such data to the end of the file.
bool unclosed_riff(std::string_view file) {
  return file.starts_with("RIFF") && number_in(file.substr(4, 4), ByteOrder::Little) == 8;
}

std::vector<KeptChunk> kept_chunks(std::string_view file, const ChunkLayout& layout, bool rf64) {
  const bool unclosed = unclosed_riff(file);
  std::vector<KeptChunk> kept;
  const std::size_t chunk_header = layout.id_bytes + layout.size_bytes;
  std::optional<std::uint64_t> ds64_data;
  std::size_t looked_at = 0;
  for (std::size_t at = layout.header; at + chunk_header <= file.size() && looked_at < ChunkView::kMostChunksLookedAt;
       ++looked_at) {
    const std::string_view id = file.substr(at, layout.id_bytes);
    std::uint64_t declared = number_in(file.substr(at + layout.id_bytes, layout.size_bytes), layout.order);
    if (layout.size_holds_header) {
      if (declared < chunk_header) break;
      declared -= chunk_header;
    }
    const bool sized_by_ds64 = rf64 && id == "data" && declared == kSizeInDs64 && ds64_data.has_value();
    if (sized_by_ds64) declared = *ds64_data;
    const std::size_t body = at + chunk_header;
    const std::uint64_t left = file.size() - body;
    if (unclosed && id == layout.samples && declared == 0) declared = left;
    if (declared > left && id != layout.samples) break;
    const std::uint64_t length = std::min(declared, left);
    // Of each kind only the first is kept, as a file has one: libsndfile alone refuses some repeats and takes the
    // last of others. A ds64 chunk means something only in RF64; one too short for its counts ends the walk, as
    // libsndfile refuses the file for it.
    const bool ds64 = id == "ds64";
    const bool first = std::ranges::find(kept, id, &KeptChunk::id) == kept.end();
    if (first && std::ranges::find(layout.kept, id) != layout.kept.end() && (!ds64 || rf64)) {
      if (ds64 && length < kDs64Bytes) break;
      kept.push_back({id, body, ds64 ? kDs64Bytes : length, sized_by_ds64});
      if (ds64) ds64_data = number_in(file.substr(body + 8, 8), layout.order);
    }
    if (length == left) break;
    at = next_chunk(body + static_cast<std::size_t>(length), layout);
  }
  return kept;
}

std::uint64_t padding(std::uint64_t length, std::size_t align) { return (align - length % align) % align; }

}  // namespace

ChunkView::ChunkView(std::string_view bytes) : file_(bytes) { append_file(0, bytes.size()); }

ChunkView ChunkView::format_and_samples(std::string_view bytes) {
  ChunkView view;
  view.file_ = bytes;
  const std::optional<ChunkLayout> layout = layout_of(bytes);
  if (!layout || bytes.size() < layout->header) return view;
  const bool rf64 = bytes.starts_with("RF64");
  const std::vector<KeptChunk> kept = kept_chunks(bytes, *layout, rf64);

  // Chunks are padded to where the next begins, and the last is not: libsndfile reads a Wave64 file's samples to the
  // end of what it is given, so padding there would play as frames of silence.
  const std::size_t chunk_header = layout->id_bytes + layout->size_bytes;
  const auto padding_after = [&](std::size_t index) {
    return index + 1 == kept.size() ? 0 : padding(kept[index].length, layout->align);
  };
  std::uint64_t total = layout->header;
  for (std::size_t i = 0; i < kept.size(); ++i) total += chunk_header + kept[i].length + padding_after(i);
  const auto data = std::ranges::find(kept, layout->samples, &KeptChunk::id);
  const std::uint64_t data_length = data == kept.end() ? 0 : data->length;

  // The container's size counts what follows its first 8 bytes, or all of a Wave64 file.
  const std::size_t form_at = layout->id_bytes + layout->size_bytes;
  if (layout->size_holds_header) {
    view.append_own(std::string(bytes.substr(0, layout->id_bytes)) +
                    bytes_of(total, layout->size_bytes, layout->order));
  } else {
    const std::uint64_t size = rf64 ? kSizeInDs64 : std::min<std::uint64_t>(total - 8, kSizeInDs64);
    view.append_own(std::string(bytes.substr(0, 4)) + bytes_of(size, 4, layout->order));
  }
  view.append_own(bytes.substr(form_at, layout->header - form_at));

  for (std::size_t i = 0; i < kept.size(); ++i) {
    const KeptChunk& chunk = kept[i];
    std::uint64_t size = chunk.length + (layout->size_holds_header ? chunk_header : 0);
    if (chunk.sized_by_ds64) size = kSizeInDs64;
    view.append_own(std::string(chunk.id) + bytes_of(size, layout->size_bytes, layout->order));
    if (chunk.id == "ds64") {
      // The sizes of the view, the count of frames as it stands, and no table.
      view.append_own(bytes_of(total - 8, 8, layout->order) + bytes_of(data_length, 8, layout->order));
      view.append_file(chunk.body + kDs64Sizes, 8);
      view.append_own(bytes_of(0, 4, layout->order));
    } else {
      view.append_file(chunk.body, static_cast<std::size_t>(chunk.length));
    }
    view.append_own(std::string(padding_after(i), '\0'));
  }
  return view;
}

void ChunkView::append_own(std::string_view bytes) {
  if (bytes.empty()) return;
  pieces_.push_back({size_, own_.size(), bytes.size(), true});
  own_ += bytes;
  size_ += static_cast<std::int64_t>(bytes.size());
}

void ChunkView::append_file(std::size_t from, std::size_t length) {
  if (length == 0) return;
  pieces_.push_back({size_, from, length, false});
  size_ += static_cast<std::int64_t>(length);
}

std::size_t ChunkView::read(void* into, std::size_t count) {
  auto* out = static_cast<char*>(into);
  std::size_t done = 0;
  // The last piece that begins at or before where the read begins.
  auto piece = std::ranges::upper_bound(pieces_, at_, {}, &Piece::at);
  if (piece == pieces_.begin()) return 0;
  for (--piece; piece != pieces_.end() && done < count; ++piece) {
    const auto within = static_cast<std::size_t>(at_ - piece->at);
    if (within >= piece->length) continue;
    const std::size_t taken = std::min(count - done, piece->length - within);
    const char* from = (piece->own ? own_.data() : file_.data()) + piece->from + within;
    std::memcpy(out + done, from, taken);
    done += taken;
    at_ += static_cast<std::int64_t>(taken);
  }
  return done;
}

std::int64_t ChunkView::seek(std::int64_t offset, int whence) {
  std::int64_t from = 0;
  if (whence == SEEK_CUR) from = at_;
  if (whence == SEEK_END) from = size_;
  if (offset < -from || offset > std::numeric_limits<std::int64_t>::max() - from) return -1;
  at_ = from + offset;
  return at_;
}

}  // namespace client::audio
