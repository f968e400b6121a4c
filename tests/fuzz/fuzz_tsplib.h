#pragma once
// The converter's TSPLIB reader as a fuzz target: the keywords and
// sections read, then the matrix they define. A ConversionError is its
// defined refusal; anything the sanitizers see is a finding.
#include <cstddef>
#include <cstdint>

#include "common/io_error.h"
#include "common/program_exit.h"
#include "fuzz_file.h"
#include "tspconv/conversion_error.h"
#include "tspconv/tsplib_reader.h"

namespace tsp {

inline void FuzzTsplib(const std::uint8_t* data, std::size_t size) {
  const std::string& path = TheFuzzFile().Hold(data, size);
  try {
    const TsplibFile f = ReadTsplib(path);
    (void)TsplibMatrix(f, path);
  } catch (const ConversionError&) {
  } catch (const IoError&) {
  } catch (const RefusedInput&) {
  }
}

}  // namespace tsp
