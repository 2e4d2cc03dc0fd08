#pragma once
// The 28-byte header of every binary message and the optional zlib
// compression of the body behind it. Stateless, thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/wire/bytes.h"

namespace kalmoro::services::wire {

inline constexpr std::size_t kTamanhoCabecalho = 28;
inline constexpr std::uint8_t kTipoMensagem = 0x00;
inline constexpr std::uint8_t kTipoExcecao = 0x01;
inline constexpr std::uint8_t kFlagComprimido = 0x01;
// Below this many body bytes compression is not worth it.
inline constexpr std::size_t kMinimoParaComprimir = 4096;

using IdCliente = std::array<std::uint8_t, 16>;

struct Cabecalho {
  std::uint8_t flags = 0;
  std::uint8_t tipo = kTipoMensagem;
  IdCliente idCliente{};
};

struct Envelope {
  Cabecalho cabecalho;
  std::string corpo;  // after decompression
};

// Checks the signature and the message type and inflates a compressed body,
// never past `limite` bytes. On failure fills `erro` and returns false; the
// client id is still filled in when the header could be read.
bool AbreEnvelope(std::string_view mensagem, std::size_t limite, Envelope& envelope, ErroDecodificacao& erro);

// Header + body; compresses the body (zlib, best compression) when
// `comprimir`, the body has at least `minimo` bytes and compressing shrinks it.
std::string FechaEnvelope(const Cabecalho& cabecalho, std::string_view corpo, bool comprimir,
                          std::size_t minimo = kMinimoParaComprimir);

// A fresh random client id (for clients).
IdCliente NovoIdCliente();

}  // namespace kalmoro::services::wire
