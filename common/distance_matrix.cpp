#include "common/distance_matrix.h"

#include "common/program_exit.h"
#include "common/start_up.h"
#include "common/text_reader.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

// The file's name and how much of its matrix it holds. A matrix written
// without its diagonal is the usual slip, so that one is named.
std::string ShortMatrixMessage(const std::string& path, int n, std::int64_t found) {
  const std::int64_t cells = static_cast<std::int64_t>(n) * n;
  std::string message = "Data file " + path + " ends inside its matrix: " + FormatInt(found) + " of " +
                        FormatInt(n) + " x " + FormatInt(n) + " = " + FormatInt(cells) + " entries found";
  if (n > 1 && found == cells - n) message += " (the diagonal entries must be there too)";
  return message;
}

}  // namespace

Problem ReadDistanceMatrix(Platform& platform, const std::string& path, const MatrixFormat& format) {
  TextReader in(path, "data file");
  Problem p;
  p.matrix = DistanceMatrix(format.nmax);

  std::string first = in.ReadLine();
  if (first.size() > static_cast<std::size_t>(format.name_length)) first.resize(format.name_length);
  p.name = std::move(first);

  p.n = in.ReadInt();
  in.SkipLine();
  if (p.n > format.nmax) Refuse(platform, "Too many nodes; nmax = " + FormatInt(format.nmax, 3));

  std::int64_t found = 0;  // entries that stood in the file
  for (int i = 1; i <= p.n; ++i) {
    std::int32_t* row = p.matrix.row(i);
    for (int j = 1; j <= p.n; ++j) {
      // Nothing but line ends and blanks left is the end as well: read as
      // 0, the missing entry would shift the matrix.
      const std::optional<std::int32_t> entry = in.ReadIntOrEnd();
      if (!entry) Refuse(platform, ShortMatrixMessage(path, p.n, found));
      row[j] = *entry;
      ++found;
    }
  }
  if (format.infinite_diagonal) {
    for (int i = 1; i <= p.n; ++i) p.matrix(i, i) = format.diagonal;
  }
  return p;
}

}  // namespace tsp
