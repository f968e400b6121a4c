#include "platform/gnuplot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/child_process.h"

namespace tsp {

std::string GnuplotQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\r' || c == '\n') c = ' ';
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string TempFilePattern(const char* what) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  return (dir / (std::string("tsp-") + what + "-XXXXXX")).string();
}

bool WriteWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> RunGnuplot(const std::string& script, const std::string& output_path,
                                      const std::string& picture) {
#ifdef __EMSCRIPTEN__
  // A web page starts no other program.
  (void)script;
  (void)output_path;
  return "a web page has no gnuplot to draw " + picture;
#else
  std::string script_name = TempFilePattern("plot-script");
  const int fd = mkstemp(script_name.data());
  if (fd < 0) return "no temporary file for the plot script";
  const bool written = WriteWhole(fd, script);
  ::close(fd);
  std::optional<std::string> fault;
  if (!written) {
    fault = "the plot script could not be written to " + script_name;
  } else {
    const int status = RunWithFiles({"gnuplot"}, script_name, output_path);
    if (status == -1) fault = "gnuplot could not be run (install gnuplot-nox)";
    else if (status != 0) fault = "gnuplot failed (exit status " + std::to_string(status) + ") on " + picture;
  }
  ::unlink(script_name.c_str());
  return fault;
#endif
}

}  // namespace tsp
