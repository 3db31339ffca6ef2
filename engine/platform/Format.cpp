/*
 * Expands the numbered items of a format string in one pass from left to right. Literal text is
 * copied; each braced item is split by ParseItem, written by its argument's AppendTo and then
 * padded by Align. A faulty item is put back as written and the scan goes on, except after an
 * unclosed brace, which ends it. Only the first fault is kept, and it is logged once at the end.
 */
#include "engine/platform/Format.h"

#include <charconv>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

// The pattern is a view into the caller's format string, so an item must not outlive it.
struct Item {
  std::size_t index = 0;
  int width = 0;
  std::string_view pattern;
};

// Reads "index[,alignment][:pattern]" (the text between the braces).
bool ParseItem(std::string_view body, Item& item, std::string& fault) {
  // The colon is searched for first so that commas in the pattern are not taken for an alignment:
  // "{0:#,##0}" has index 0, no width and the pattern "#,##0".
  std::size_t colon = body.find(':');
  std::string_view head = body.substr(0, colon);
  item.pattern = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
  std::size_t comma = head.find(',');
  std::string_view index = head.substr(0, comma);
  while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
  // from_chars stops at the first character it cannot use, so the end check is what refuses an
  // index such as "1x".
  auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), item.index);
  if (index.empty() || error != std::errc() || end != index.data() + index.size()) {
    fault = "bad argument index";
    return false;
  }
  if (comma == std::string_view::npos) return true;
  std::string_view width = head.substr(comma + 1);
  while (!width.empty() && width.front() == ' ') width.remove_prefix(1);
  // A minus sign is accepted here and means left alignment.
  auto [wend, werror] = std::from_chars(width.data(), width.data() + width.size(), item.width);
  if (width.empty() || werror != std::errc() || wend != width.data() + width.size()) {
    fault = "bad alignment";
    return false;
  }
  return true;
}

// Pads only the text from start on. With "42", a width of 5 puts three spaces in front and -5 puts
// three behind. Length counts bytes, so a multi-byte UTF-8 character gets less padding.
void Align(std::string& out, std::size_t start, int width) {
  std::size_t length = out.size() - start;
  std::size_t wanted = static_cast<std::size_t>(width < 0 ? -width : width);
  if (length >= wanted) return;
  if (width > 0) {
    out.insert(start, wanted - length, ' ');
  } else {
    out.append(wanted - length, ' ');
  }
}

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  std::string fault;
  auto fail = [&](const std::string& what) {
    if (fault.empty()) fault = what;
  };
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      bool doubled = i + 1 < format.size() && format[i + 1] == '}';
      if (!doubled) fail("unmatched '}'");
      out += '}';
      i += doubled ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first closing brace ends the item, so a pattern cannot contain one.
    std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      fail("unclosed '{'");
      out += format.substr(i);
      break;
    }
    std::string_view whole = format.substr(i, close - i + 1);
    std::string_view body = format.substr(i + 1, close - i - 1);
    i = close + 1;
    Item item;
    std::string itemFault;
    if (!ParseItem(body, item, itemFault)) {
      fail(itemFault + " in " + std::string(whole));
      out += whole;
      continue;
    }
    if (item.index >= args.size()) {
      fail("argument index " + std::to_string(item.index) + " out of range (" +
           std::to_string(args.size()) + " given)");
      out += whole;
      continue;
    }
    std::size_t start = out.size();
    // A failing AppendTo must leave the output untouched, because the item's own text is appended
    // right after it.
    if (!args[item.index].AppendTo(out, item.pattern)) {
      fail("unsupported format \"" + std::string(item.pattern) + "\"");
      out += whole;
      continue;
    }
    Align(out, start, item.width);
  }
  if (!fault.empty()) {
    Debug::LogWarning("Format: " + fault + " in \"" + std::string(format) + "\"");
  }
  return out;
}

}  // namespace engine
