#pragma once
// The converter's TSPLIB reader as a fuzz target: the keywords and
// sections read, then the matrix they define and the whole-number
// positions of the xy file. A ConversionError is its
// defined refusal; anything the sanitizers see is a finding.
#include <cstddef>
#include <cstdint>

#include "common/io_error.h"
#include "common/program_exit.h"
#include "fuzz_file.h"
#include "tspconv/conversion_error.h"
#include "tspconv/tsplib_reader.h"
#include "tspconv/writers.h"

namespace tsp {

inline void FuzzTsplib(const std::uint8_t* data, std::size_t size) {
  const std::string& path = TheFuzzFile().Hold(data, size);
  try {
    const TsplibFile f = ReadTsplib(path);
    (void)TsplibMatrix(f, path);
    const std::vector<Point>& points = f.display.empty() ? f.coords : f.display;
    if (points.size() == static_cast<std::size_t>(f.dimension) + 1) (void)ToWholePositions(points, f.dimension);
  } catch (const ConversionError&) {
  } catch (const IoError&) {
  } catch (const RefusedInput&) {
  }
}

}  // namespace tsp
