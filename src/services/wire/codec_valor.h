#pragma once
// Encoding and decoding of one value by its type (the body of a message is a
// sequence of these). Decoding checks every count against the bytes left
// before allocating and limits nesting, so outside bytes can never make it
// crash or allocate without bound; it reports failures through the Leitor.
// Encoding throws std::invalid_argument when a value does not fit its type
// (an operation's bug, caught by the dispatcher). Stateless, thread-safe.
#include "services/wire/bytes.h"
#include "services/wire/valor.h"

namespace kalmoro::services::wire {

struct OpcoesCodec {
  bool ordemDeclaracao = false;  // struct fields in declaration order instead of by name
};

bool DecodificaValor(Leitor& r, const Tipo& t, Valor& v, const OpcoesCodec& opcoes);
void CodificaValor(Escritor& w, const Tipo& t, const Valor& v, const OpcoesCodec& opcoes);

// The fields of a struct without its flag and type name (the extra fields of a
// declared exception type travel like this).
bool DecodificaCampos(Leitor& r, const Tipo& t, Estrutura& e, const OpcoesCodec& opcoes);
void CodificaCampos(Escritor& w, const Tipo& t, const Estrutura& e, const OpcoesCodec& opcoes);

// Text conversions at the wire boundary.
std::u16string Utf8ParaUtf16(std::string_view utf8);
std::string Utf16ParaUtf8(std::u16string_view utf16);

}  // namespace kalmoro::services::wire
