#include "common/distance_matrix.h"

#include "common/program_exit.h"
#include "common/start_up.h"
#include "common/text_reader.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

// A 16-bit program keeps the low 16 bits (two's complement) of what it reads.
std::int32_t KeepBits(std::int32_t v, int bits) { return bits == 16 ? static_cast<std::int16_t>(v) : v; }

}  // namespace

Problem ReadDistanceMatrix(Platform& platform, const std::string& path, const MatrixFormat& format) {
  TextReader in(path, "data file");
  Problem p;
  p.matrix = DistanceMatrix(format.nmax);

  std::string first = in.ReadLine();
  if (first.size() > static_cast<std::size_t>(format.name_length)) first.resize(format.name_length);
  p.name = std::move(first);

  const std::int32_t count = in.ReadInt();
  in.SkipLine();
  // A 32-bit program still holds the node count in 16 bits: refuse what
  // would wrap rather than read a plausible count.
  if (format.entry_bits != 16 && (count < -32768 || count > 32767)) {
    RefuseOnClearScreen(platform, "Node count " + FormatInt(count) + " outside -32768..32767");
  }
  p.n = KeepBits(count, format.entry_bits);
  if (p.n > format.nmax) RefuseOnClearScreen(platform, "Too many nodes; nmax = " + FormatInt(format.nmax, 3));

  for (int i = 1; i <= p.n; ++i) {
    std::int32_t* row = p.matrix.row(i);
    for (int j = 1; j <= p.n; ++j) {
      // Only the very next character counts here, so a trailing line end
      // lets one more entry read as 0.
      if (in.AtEnd()) EndProgram(0);
      row[j] = KeepBits(in.ReadInt(), format.entry_bits);
    }
  }
  if (format.infinite_diagonal) {
    for (int i = 1; i <= p.n; ++i) p.matrix(i, i) = format.diagonal;
  }
  return p;
}

}  // namespace tsp
