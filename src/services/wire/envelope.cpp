/*
 * Reads and writes the 28-byte binary message header and the body behind it. The header is a
 * five-byte signature, a flags byte, a message-type byte, five zero bytes and the 16-byte client
 * id at offset 12. AbreEnvelope checks size, signature and type, and when the compressed flag is
 * set it inflates the body through Inflate under the same byte limit as the whole message.
 * FechaEnvelope builds the same layout and sets or clears the flag by whether compression was
 * actually kept. NovoIdCliente produces random version-4 ids from one generator per thread.
 */
#include "services/wire/envelope.h"

#include <zlib.h>

#include <cstring>
#include <random>

namespace kalmoro::services::wire {
namespace {

constexpr char kAssinatura[] = "RO107";

// Inflates in 16 KiB chunks and checks the running total against `limite` before each append, so a
// small compressed body cannot expand past it. `saida` is appended to, so the caller passes it
// empty.
bool Inflate(std::string_view dados, std::size_t limite, std::string& saida, std::string& erro) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    erro = "falha ao iniciar a descompressão";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  z.avail_in = static_cast<uInt>(dados.size());
  char bloco[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      // Z_BUF_ERROR here means inflate could make no progress, which after all input is consumed
      // means the body was cut short.
      erro = rc == Z_BUF_ERROR ? "corpo comprimido truncado" : "corpo comprimido inválido";
      inflateEnd(&z);
      return false;
    }
    std::size_t n = sizeof bloco - z.avail_out;
    if (saida.size() + n > limite) {
      erro = "corpo descomprimido maior que o limite de " + std::to_string(limite) + " bytes";
      inflateEnd(&z);
      return false;
    }
    saida.append(bloco, n);
    // Z_OK with no output produced and no input left means the stream stopped before its end
    // marker; without this check the loop would never end.
    if (rc == Z_OK && n == 0 && z.avail_in == 0) {
      erro = "corpo comprimido truncado";
      inflateEnd(&z);
      return false;
    }
  }
  inflateEnd(&z);
  return true;
}

}  // namespace

bool AbreEnvelope(std::string_view mensagem, std::size_t limite, Envelope& envelope, ErroDecodificacao& erro) {
  if (mensagem.size() > limite) {
    erro = {"mensagem de " + std::to_string(mensagem.size()) + " bytes maior que o limite de " +
                std::to_string(limite),
            0};
    return false;
  }
  if (mensagem.size() < kTamanhoCabecalho) {
    erro = {"mensagem menor que o cabeçalho", mensagem.size()};
    return false;
  }
  // The id is copied before the signature check so that any failure past this point still carries
  // the sender's client id. The size check above guarantees that bytes 12 to 27 exist.
  std::memcpy(envelope.cabecalho.idCliente.data(), mensagem.data() + 12, 16);
  if (mensagem.substr(0, 5) != std::string_view(kAssinatura, 5)) {
    erro = {"assinatura de mensagem desconhecida", 0};
    return false;
  }
  envelope.cabecalho.flags = static_cast<std::uint8_t>(mensagem[5]);
  envelope.cabecalho.tipo = static_cast<std::uint8_t>(mensagem[6]);
  if (envelope.cabecalho.tipo != kTipoMensagem && envelope.cabecalho.tipo != kTipoExcecao) {
    erro = {"tipo de mensagem não suportado " + std::to_string(envelope.cabecalho.tipo), 6};
    return false;
  }
  std::string_view corpo = mensagem.substr(kTamanhoCabecalho);
  if (envelope.cabecalho.flags & kFlagComprimido) {
    std::string texto;
    envelope.corpo.clear();
    // The decompressed body is held to the same `limite` as the raw message, so a body that
    // inflates beyond it fails here.
    if (!Inflate(corpo, limite, envelope.corpo, texto)) {
      erro = {texto, kTamanhoCabecalho};
      return false;
    }
  } else {
    envelope.corpo.assign(corpo);
  }
  return true;
}

std::string FechaEnvelope(const Cabecalho& cabecalho, std::string_view corpo, bool comprimir,
                          std::size_t minimo) {
  std::string comprimido;
  if (comprimir && corpo.size() >= minimo) {
    uLongf n = compressBound(static_cast<uLong>(corpo.size()));
    comprimido.resize(n);
    if (compress2(reinterpret_cast<Bytef*>(comprimido.data()), &n, reinterpret_cast<const Bytef*>(corpo.data()),
                  static_cast<uLong>(corpo.size()), Z_BEST_COMPRESSION) == Z_OK &&
        n < corpo.size()) {
      comprimido.resize(n);
    } else {
      comprimido.clear();
      comprimir = false;
    }
  } else {
    comprimir = false;
  }
  std::string out;
  const std::string_view final = comprimir ? std::string_view(comprimido) : corpo;
  out.reserve(kTamanhoCabecalho + final.size());
  out.append(kAssinatura, 5);
  std::uint8_t flags = comprimir ? (cabecalho.flags | kFlagComprimido) : (cabecalho.flags & ~kFlagComprimido);
  out.push_back(static_cast<char>(flags));
  out.push_back(static_cast<char>(cabecalho.tipo));
  // Bytes 7 to 11 are written as zeros; AbreEnvelope does not read them.
  out.append(5, '\0');
  out.append(reinterpret_cast<const char*>(cabecalho.idCliente.data()), 16);
  out.append(final);
  return out;
}

IdCliente NovoIdCliente() {
  // One generator per thread, seeded once from random_device, so no locking is needed between
  // threads.
  thread_local std::mt19937_64 gerador{std::random_device{}()};
  IdCliente id;
  for (auto& b : id) b = static_cast<std::uint8_t>(gerador());
  id[7] = static_cast<std::uint8_t>((id[7] & 0x0F) | 0x40);  // version 4 (Data3 is little-endian)
  // Sets the top two bits of byte 8 to 10. Together with the version nibble above, every returned
  // id has the fixed bits of a random UUID.
  id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
  return id;
}

}  // namespace kalmoro::services::wire
