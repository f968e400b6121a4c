#include "display/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/io_error.h"
#include "platform/framebuffer.h"

namespace tsp {

void WritePng(const Framebuffer& fb, const std::string& path) {
  std::vector<png_byte> grey(fb.pixels().size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = fb.pixels()[i] != 0 ? 255 : 0;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = Framebuffer::kWidth;
  image.height = Framebuffer::kHeight;
  image.format = PNG_FORMAT_GRAY;
  errno = 0;
  if (png_image_write_to_file(&image, path.c_str(), 0, grey.data(), Framebuffer::kWidth, nullptr) == 0) {
    const int err = errno;
    png_image_free(&image);
    if (err != 0) throw OpenError(err, path, true, "writing picture file " + path);
    throw IoError(io_code::kDiskWrite, "writing picture file " + path);
  }
}

}  // namespace tsp
