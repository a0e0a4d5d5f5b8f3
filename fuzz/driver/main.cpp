// libFuzzer's entry points. `--target=NAME` chooses the target; with `--prepare=FOLDER` the program only writes that
// target's seeds and dictionary there.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <span>

#include "fuzz/driver/json_mutator.hpp"
#include "fuzz/src/targets.hpp"

namespace {

const fuzz::Target* chosen = nullptr;

std::string_view flag_value(std::span<char*> arguments, std::string_view prefix) {
  for (const std::string_view argument : arguments) {
    if (argument.starts_with(prefix)) return argument.substr(prefix.size());
  }
  return {};
}

// A dictionary's entry, its bytes outside printable ASCII written as escapes.
std::string dictionary_entry(std::string_view word) {
  std::string entry = "\"";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    entry += byte < 0x20 || byte > 0x7E || c == '"' || c == '\\' ? fmt::format("\\x{:02X}", byte) : std::string(1, c);
  }
  return entry + '"';
}

// A JSON target's dictionary is every word of its seeds, so it keeps up with the protocol by itself.
void prepare(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "seeds");
  std::set<std::string> words{"null", "true", "false", "1e308", "-0.0", "[]", "{}"};
  for (int number = 0; const std::string& seed : chosen->seeds()) {
    std::ofstream(folder / "seeds" / std::to_string(number++), std::ios::binary) << seed;
    words.merge(fuzz::words_of(seed));
  }
  if (chosen->words) words = {chosen->words().begin(), chosen->words().end()};
  std::ofstream dictionary(folder / "dictionary");
  for (const std::string& word : words) dictionary << dictionary_entry(word) << '\n';
}

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// 0, which libFuzzer takes for a failed attempt, when it does not fit.
std::size_t store(std::string_view text, std::uint8_t* data, std::size_t capacity) {
  if (text.size() > capacity) return 0;
  std::ranges::copy(text, data);
  return text.size();
}

// The start of one file and the rest of another from any point, so that a chunk of one lands among the other's.
std::size_t splice(std::string_view data, std::string_view donor, std::uint8_t* out, std::size_t capacity,
                   unsigned seed) {
  std::minstd_rand random(seed);
  const std::size_t kept = random() % (data.size() + 1);
  const std::size_t from = random() % (donor.size() + 1);
  const std::string joined = std::string(data.substr(0, kept)) + std::string(donor.substr(from));
  return store(std::string_view(joined).substr(0, capacity), out, capacity);
}

}  // namespace

extern "C" {

std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

int LLVMFuzzerInitialize(int* count, char*** values) {
  const std::span arguments(*values, static_cast<std::size_t>(*count));
  const auto target = std::ranges::find(fuzz::kTargets, flag_value(arguments, "--target="), &fuzz::Target::name);
  if (target == fuzz::kTargets.end()) {
    fmt::print(stderr, "--target= takes one of:\n");
    for (const fuzz::Target& each : fuzz::kTargets) fmt::print(stderr, "  {}\n", each.name);
    std::exit(EXIT_FAILURE);
  }
  chosen = &*target;
  if (const std::string_view folder = flag_value(arguments, "--prepare="); !folder.empty()) {
    prepare(folder);
    std::exit(EXIT_SUCCESS);
  }
  return 0;
}

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen->run(as_text(data, size));
  return 0;
}

std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity, unsigned seed) {
  if (chosen->kind == fuzz::InputKind::FileBytes) return LLVMFuzzerMutate(data, size, capacity);
  fuzz::JsonMutator mutator(seed);
  if (mutator.one_in(8)) return LLVMFuzzerMutate(data, size, capacity);
  std::string text(as_text(data, size));
  do {
    mutator.mutate(text);
  } while (mutator.one_in(2));
  return store(text, data, capacity);
}

std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data, std::size_t size, const std::uint8_t* donor,
                                      std::size_t donor_size, std::uint8_t* out, std::size_t capacity, unsigned seed) {
  if (chosen->kind == fuzz::InputKind::FileBytes)
    return splice(as_text(data, size), as_text(donor, donor_size), out, capacity, seed);
  std::string text(as_text(data, size));
  fuzz::JsonMutator(seed).graft(text, as_text(donor, donor_size));
  return store(text, out, capacity);
}

}  // extern "C"
