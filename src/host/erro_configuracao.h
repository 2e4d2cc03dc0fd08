#pragma once
// The error of a settings file that cannot be used: unreadable, malformed, or
// holding a value the server cannot take. Its text is one line that names the
// file, the line (when there is one) and the problem, ready to be shown to the
// person who edits the file.
#include <stdexcept>
#include <string>

namespace kalmoro::host {

class ErroConfiguracao : public std::runtime_error {
 public:
  ErroConfiguracao(const std::string& arquivo, int linha, const std::string& problema)
      : std::runtime_error(Texto(arquivo, linha, problema)) {}

 private:
  static std::string Texto(const std::string& arquivo, int linha, const std::string& problema) {
    std::string t = arquivo;
    if (linha > 0) t += ", linha " + std::to_string(linha);
    return t + ": " + problema;
  }
};

}  // namespace kalmoro::host
