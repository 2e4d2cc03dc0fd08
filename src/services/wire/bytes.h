#pragma once
// Little-endian readers and writers of the binary message's primitive fields.
//
// `Leitor` walks a byte buffer it does not own and never reads past its end:
// every read checks the bytes left, and the first failure is kept (what and
// where) and makes every later read fail too, so a decoder can check once at
// the end or bail out early. `Escritor` appends to a string it owns. Neither
// is thread-safe; use one per message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalmoro::services::wire {

struct ErroDecodificacao {
  std::string oque;       // what was wrong, in words
  std::size_t onde = 0;   // byte offset in the message where it was found
};

class Leitor {
 public:
  explicit Leitor(std::string_view bytes, std::size_t base = 0) : bytes_(bytes), base_(base) {}

  bool U8(std::uint8_t& v);
  bool U16(std::uint16_t& v);
  bool U32(std::uint32_t& v);
  bool I32(std::int32_t& v);
  bool I64(std::int64_t& v);
  bool F64(double& v);
  // `n` bytes as a view into the buffer.
  bool Bytes(std::size_t n, std::string_view& v);
  // u32 byte count + bytes (the str8 of the format).
  bool Str8(std::string_view& v);

  // Records a failure at the current position (the first one wins) and
  // returns false, so callers can write `return r.Falha("...")`.
  bool Falha(std::string oque);

  // Puts `contexto` before the recorded failure's text ("parâmetro x: ...").
  void ContextoDoErro(const std::string& contexto) { erro_.oque = contexto + erro_.oque; }

  std::size_t Restante() const { return bytes_.size() - pos_; }
  std::size_t Posicao() const { return base_ + pos_; }
  bool Ok() const { return !falhou_; }
  const ErroDecodificacao& Erro() const { return erro_; }

 private:
  bool Precisa(std::size_t n, const char* oque);

  std::string_view bytes_;
  std::size_t base_;
  std::size_t pos_ = 0;
  bool falhou_ = false;
  ErroDecodificacao erro_;
};

class Escritor {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v);
  void F64(double v);
  void Bytes(std::string_view v) { out_.append(v); }
  void Str8(std::string_view v);

  std::string& Saida() { return out_; }

 private:
  std::string out_;
};

}  // namespace kalmoro::services::wire
