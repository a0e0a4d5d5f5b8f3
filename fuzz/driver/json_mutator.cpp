#include "fuzz/driver/json_mutator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace fuzz {
namespace {

constexpr std::string_view kOddIntegers[] = {"0",
                                             "1",
                                             "2",
                                             "3",
                                             "-1",
                                             "19",
                                             "255",
                                             "65535",
                                             "2147483647",
                                             "-2147483648",
                                             "4294967295",
                                             "9007199254740992",
                                             "9223372036854775807",
                                             "18446744073709551615"};
constexpr std::string_view kOddReals[] = {"0.0",  "-0.0",  "1.0",   "-1.0",    "16.0",    "5e-324",
                                          "1e-9", "-1e-9", "1e5",   "-1e5",    "3e9",     "-3e9",
                                          "1e19", "-1e19", "1e155", "1.7e308", "-1.7e308"};
constexpr std::string_view kOddStrings[] = {
    R"("")", R"("clone_")", R"("ai-")", R"("_")", R"("../x")", R"("{}%s\n\u0000")", R"("é語😀é語😀é語😀")"};
constexpr std::string_view kEmptyValues[] = {"null", "[]", "{}"};
constexpr std::size_t kMostCopies = 40;

}  // namespace

// A value, by its place in the text.
struct JsonMutator::Node {
  static constexpr std::size_t kNoParent = std::string_view::npos;

  std::size_t entry = 0;  // where its key begins, or without one, the value
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t parent = kNoParent;
  std::string_view key;   // with its quotes
  std::string_view name;  // the nearest key, its own or one above it
};

// Every value of a text, parents before their children.
class JsonMutator::Outline {
 public:
  explicit Outline(std::string_view text) : text_(text) {
    std::size_t parent = Node::kNoParent;
    std::string_view key;
    for (std::size_t at = 0; (at = text.find_first_not_of(" \t\r\n,:", at)) < text.size();) {
      const std::size_t begin = std::exchange(at, token_end(at));
      if (text[begin] == ']' || text[begin] == '}') {
        if (parent == Node::kNoParent) continue;
        nodes[parent].end = at;
        parent = nodes[parent].parent;
      } else if (text.substr(at).starts_with(':')) {
        key = text.substr(begin, at - begin);
      } else {
        add(begin, at, parent, std::exchange(key, {}));
        if (is_container(nodes.back())) parent = nodes.size() - 1;
      }
    }
  }

  std::string_view value(const Node& node) const { return text_.substr(node.begin, node.end - node.begin); }
  std::string_view entry(const Node& node) const { return text_.substr(node.entry, node.end - node.entry); }
  bool is_container(const Node& node) const { return text_[node.begin] == '[' || text_[node.begin] == '{'; }
  bool is_string(const Node& node) const { return text_[node.begin] == '"'; }
  bool is_number(const Node& node) const { return std::string_view("-0123456789").contains(text_[node.begin]); }
  static char separator(const Node& node) { return node.parent == Node::kNoParent ? '\n' : ','; }

  std::vector<const Node*> named_like(const Node& model, char opening) const {
    std::vector<const Node*> found;
    for (const Node& node : nodes) {
      if (node.name == model.name && (!opening || text_[node.begin] == opening)) found.push_back(&node);
    }
    return found;
  }

  std::vector<Node> nodes;

 private:
  void add(std::size_t begin, std::size_t end, std::size_t parent, std::string_view key) {
    const std::size_t entry = key.empty() ? begin : static_cast<std::size_t>(key.data() - text_.data());
    nodes.push_back(
        {entry, begin, end, parent, key, key.empty() && parent != Node::kNoParent ? nodes[parent].name : key});
  }

  std::size_t token_end(std::size_t at) const {
    if (std::string_view("[]{}").contains(text_[at])) return at + 1;
    if (text_[at] != '"') return std::min(text_.find_first_of(" \t\r\n,:[]{}", at), text_.size());
    for (++at; at < text_.size() && text_[at] != '"'; ++at) at += text_[at] == '\\';
    return std::min(at + 1, text_.size());
  }

  std::string_view text_;
};

// An integer stays one, or its reader would refuse it.
std::string JsonMutator::other_number(std::string_view number) {
  const bool is_real = number.find_first_of(".e") != std::string_view::npos;
  if (!one_in(4)) return std::string(is_real ? any_of(kOddReals) : any_of(kOddIntegers));
  const double value = std::strtod(std::string(number).c_str(), nullptr);
  constexpr double kFactors[] = {-1.0, 0.01, 0.5, 0.9, 1.1, 2.0, 100.0};
  return is_real ? fmt::format("{:e}", value * any_of(kFactors))
                 : fmt::format("{:.0f}", value + static_cast<double>(below(33)) - 16.0);
}

// Mostly one that the text has elsewhere, so that an id comes to name the wrong thing.
std::string JsonMutator::other_string(const Outline& outline) {
  for (int attempt = one_in(5) ? 0 : 50; attempt > 0; --attempt) {
    const Node& node = any_of(outline.nodes);
    if (outline.is_string(node)) return std::string(outline.value(node));
  }
  return std::string(any_of(kOddStrings));
}

std::string JsonMutator::other_value(const Outline& outline, const Node& node) {
  const std::string_view value = outline.value(node);
  if (one_in(6)) return std::string(outline.value(*any_of(outline.named_like(node, 0))));
  if (outline.is_number(node)) return other_number(value);
  if (outline.is_string(node)) return other_string(outline);
  if (value == "true" || value == "false") return value == "true" ? "false" : "true";
  if (value == "null") return one_in(2) ? other_string(outline) : std::string(any_of(kOddReals));
  return one_in(3) ? std::string(any_of(kEmptyValues)) : value.starts_with('[') ? "[]" : "{}";
}

// Some faults need two bad numbers at once, and one change at a time gives no new coverage to lead there.
void JsonMutator::spoil_many_numbers(std::string& text, const Outline& outline) {
  const std::size_t odds = std::size_t{4} << below(6);
  std::string spoiled;
  std::size_t copied = 0;
  for (const Node& node : outline.nodes) {
    if (!outline.is_number(node) || !outline.value(node).contains('.') || !one_in(odds)) continue;
    spoiled.append(text, copied, node.begin - copied).append(any_of(kOddReals));
    copied = node.end;
  }
  text = spoiled.append(text, copied);
}

void JsonMutator::mutate(std::string& text) {
  const Outline outline(text);
  if (outline.nodes.empty()) return;
  const Node& node = any_of(outline.nodes);
  const char separator = Outline::separator(node);
  switch (below(12)) {
    case 0: return spoil_many_numbers(text, outline);
    case 1: {
      const bool is_last = node.end == text.size() || text[node.end] != separator;
      const std::size_t from = node.entry - (is_last && node.entry > 0 && text[node.entry - 1] == separator);
      text.erase(from, node.end + !is_last - from);
      return;
    }
    case 2: {
      const std::string copy = separator + std::string(outline.entry(node));
      for (std::size_t copies = one_in(8) ? below(kMostCopies) : 1; copies > 0; --copies) text.insert(node.end, copy);
      return;
    }
    case 3:
      // In a map by id, this hands the entry to another unit.
      if (!node.key.empty()) text.replace(node.entry, node.key.size(), other_string(outline));
      return;
    default: text.replace(node.begin, node.end - node.begin, other_value(outline, node));
  }
}

void JsonMutator::graft(std::string& text, std::string_view donor) {
  const Outline from(donor);
  if (from.nodes.empty()) return;
  // Climbing a little picks whole records more often than their many leaves.
  const Node* scion = &any_of(from.nodes);
  while (scion->parent != Node::kNoParent && one_in(2)) scion = &from.nodes[scion->parent];
  if (scion->parent == Node::kNoParent) {
    text.append("\n").append(from.entry(*scion));
    return;
  }

  const Outline to(text);
  const Node& parent = from.nodes[scion->parent];
  const std::vector<const Node*> stocks = to.named_like(parent, donor[parent.begin]);
  if (stocks.empty()) return;
  const Node& stock = *any_of(stocks);
  // At the end, because the last of a repeated member counts.
  text.insert(stock.end - 1, fmt::format("{}{}", stock.end - stock.begin > 2 ? "," : "", from.entry(*scion)));
}

}  // namespace fuzz
