#pragma once
// What tspconv cannot do, said in words that name the file and the line;
// the program reports it and ends with exit code 1.
#include <stdexcept>
#include <string>

namespace tsp {

class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

// A command line tspconv does not take (a subcommand, a count of names):
// reported the same way, with the exit code of a wrong command line.
class CommandLineError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};

}  // namespace tsp
