#pragma once
// How an error raised inside an operation reaches the client: an exception
// message with a class name and a text. `ErroServico` carries an explicit
// class name; the data layer's errors are "EDatabaseError"; other exceptions
// are named by the translators registered here, else "Exception".
// Registration happens at start-up; naming is thread-safe.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace kalmoro::services {

class ErroServico : public std::runtime_error {
 public:
  ErroServico(std::string classe, const std::string& texto) : std::runtime_error(texto), classe_(std::move(classe)) {}
  const std::string& Classe() const { return classe_; }

 private:
  std::string classe_;
};

inline constexpr const char* kClasseGenerica = "Exception";

// Returns the class name for the exceptions it knows, nullopt for the rest.
using TradutorExcecao = std::function<std::optional<std::string>(const std::exception&)>;
void RegistraTradutorExcecao(TradutorExcecao tradutor);

std::string ClasseDaExcecao(const std::exception& e);

}  // namespace kalmoro::services
