/*
 * Implements the little-endian primitives of Leitor and Escritor. Every Leitor read goes through
 * Precisa, which refuses once any failure is recorded or when too few bytes remain. Callers can
 * therefore chain reads and inspect the first error afterwards.
 */
#include "services/wire/bytes.h"

#include <bit>
#include <cstring>

namespace kalmoro::services::wire {

bool Leitor::Falha(std::string oque) {
  if (!falhou_) {
    falhou_ = true;
    // The recorded position includes base_, so offsets refer to the whole message even when this
    // reader covers only a slice of it.
    erro_ = {std::move(oque), Posicao()};
  }
  return false;
}

bool Leitor::Precisa(std::size_t n, const char* oque) {
  if (falhou_) return false;
  if (Restante() < n) {
    return Falha(std::string("mensagem truncada em ") + oque);
  }
  return true;
}

bool Leitor::U8(std::uint8_t& v) {
  if (!Precisa(1, "byte")) return false;
  v = static_cast<std::uint8_t>(bytes_[pos_++]);
  return true;
}

bool Leitor::U16(std::uint16_t& v) {
  if (!Precisa(2, "word")) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
  // Low byte first: bytes 34 12 give 0x1234.
  v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  pos_ += 2;
  return true;
}

bool Leitor::U32(std::uint32_t& v) {
  if (!Precisa(4, "inteiro")) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
  v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
      (std::uint32_t(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool Leitor::I32(std::int32_t& v) {
  std::uint32_t u;
  if (!U32(u)) return false;
  v = static_cast<std::int32_t>(u);
  return true;
}

bool Leitor::I64(std::int64_t& v) {
  if (!Precisa(8, "inteiro de 64 bits")) return false;
  std::uint64_t u = 0;
  // Builds the value from the last byte down, so byte 0 ends up least significant.
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
  pos_ += 8;
  v = static_cast<std::int64_t>(u);
  return true;
}

bool Leitor::F64(double& v) {
  std::int64_t i;
  if (!I64(i)) return false;
  // Reinterprets the 8 bytes as a double's bit pattern; no numeric conversion takes place.
  v = std::bit_cast<double>(i);
  return true;
}

bool Leitor::Bytes(std::size_t n, std::string_view& v) {
  if (!Precisa(n, "bloco de bytes")) return false;
  // The view points into the caller's buffer and is valid only while that buffer lives.
  v = bytes_.substr(pos_, n);
  pos_ += n;
  return true;
}

bool Leitor::Str8(std::string_view& v) {
  std::uint32_t n;
  if (!U32(n)) return false;
  // Checked before Bytes so the message reports the declared length. For example, a count of 1000
  // with 10 bytes left fails here rather than with the generic truncation text.
  if (n > Restante()) return Falha("texto de " + std::to_string(n) + " bytes além do fim da mensagem");
  return Bytes(n, v);
}

void Escritor::U16(std::uint16_t v) {
  out_.push_back(static_cast<char>(v & 0xFF));
  out_.push_back(static_cast<char>(v >> 8));
}

void Escritor::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Escritor::I64(std::int64_t v) {
  auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void Escritor::F64(double v) { I64(std::bit_cast<std::int64_t>(v)); }

void Escritor::Str8(std::string_view v) {
  U32(static_cast<std::uint32_t>(v.size()));
  out_.append(v);
}

}  // namespace kalmoro::services::wire
