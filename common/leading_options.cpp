/*
 * Splits a command line into options and positional names in one pass from left to right. The pass
 * stops at the first --help, --version or unknown option, so whichever comes first decides the
 * result; a repeated option or a missing value returns a reason instead. ScanCommandLine keeps the
 * arguments together with that result.
 */
#include "common/leading_options.h"

#include <algorithm>
#include <charconv>

namespace tsp {

namespace {

bool Contains(const std::vector<std::string_view>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "-" alone is a name (it often means standard input); "-x" is an option.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

std::variant<LeadingOptions, std::string> ParseLeadingOptions(const std::vector<std::string>& args,
                                                              const OptionSet& known) {
  LeadingOptions out;
  // Declared outside the loop because i marks where the untouched rest begins.
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--help" || arg == "--version") {
      (arg == "--help" ? out.help : out.version) = true;
      return out;
    }
    if (Contains(known.with_value, arg) || Contains(known.flags, arg)) {
      // Flags are stored with an empty value, so this finds a repeated flag too.
      if (out.Has(arg)) return "option " + arg + " is given twice";
      if (Contains(known.flags, arg)) {
        out.values[arg] = "";
        continue;
      }
      if (i + 1 >= args.size()) return "option " + arg + " needs a value";
      out.values[arg] = args[++i];  // the value may look like an option
      continue;
    }
    if (LooksLikeOption(arg)) {
      out.unknown = arg;
      return out;
    }
    // Here i still points at the name, so it is copied below with all that follows, even arguments
    // that look like options.
    if (!known.anywhere) break;
    out.positional.push_back(arg);
  }
  out.positional.insert(out.positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return out;
}

std::variant<LeadingOptions, std::string> ParseLeadingOptions(const std::vector<std::string>& args,
                                                              const std::vector<std::string_view>& known) {
  return ParseLeadingOptions(args, OptionSet{known, {}, false});
}

CommandLine ScanCommandLine(std::vector<std::string> args, const OptionSet& known) {
  // The scan must come before args is moved into the result.
  auto scan = ParseLeadingOptions(args, known);
  return {std::move(args), std::move(scan)};
}

std::optional<std::uint64_t> ParseBoundedUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  // Digits alone can still exceed 64 bits; from_chars then reports an error instead of wrapping,
  // and the result is nothing.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace tsp
