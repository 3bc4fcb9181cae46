// Log output: one line per message, to standard error unless a test captures it.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  static void Write(const std::string& line);
  // While a Capture lives, lines are kept in it instead of being printed.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;

   private:
    friend class Log;
    std::vector<std::string> lines_;
    Capture* previous_;
  };
  static void SetQuiet(bool quiet);  // headless runs may silence the log
};

}  // namespace engine
