// WritePng in a web page: the page's canvas encodes the picture, so the
// browser build needs no PNG library of its own.
#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/io_error.h"
#include "display/png_file.h"
#include "platform/browser_page.h"
#include "platform/framebuffer.h"

namespace tsp {

void WritePng(const Framebuffer& fb, const std::string& path) {
  const std::vector<std::uint8_t> png = page::EncodePng(fb.pixels().data());
  if (png.empty()) throw IoError(io_code::kDiskWrite, "writing picture file " + path);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw OpenError(errno, path, true, "writing picture file " + path);
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written) throw IoError(io_code::kDiskWrite, "writing picture file " + path);
}

}  // namespace tsp
