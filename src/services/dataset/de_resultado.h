#pragma once
// A query result of the database layer as a dataset of the stream: the field
// list is taken from the engine's column metadata, refined by the values
// where the metadata says too little. Stateless and thread-safe.
//
// The rule, per column:
//   Integer            datInteger; datLargeInt when a value needs 64 bits
//   BigInt             datLargeInt
//   Real               datFloat
//   Text (with size)   datString of that size (or of the longest value,
//                      when one is longer: SQLite does not enforce sizes)
//   Memo               datMemo
//   Date, DateTime     datDateTime; datString when a value is not a date
//   Boolean            datBoolean
//   Blob               datBlob
//   no declared type (SQLite expressions and untyped columns) by the
//   values: only integers -> as Integer; only numbers -> datFloat; any
//   bytes -> datBlob; otherwise text: datString sized by the longest value
//   (at least 1), or datMemo beyond kMaiorString characters.
#include <string>
#include <vector>

#include "data/connection.h"
#include "services/dataset/escritor_bin2.h"
#include "services/dataset/tipos.h"

namespace kalmoro::services::dataset {

// The largest size written for a datString field; longer texts make a Memo.
inline constexpr int kMaiorString = 8192;

std::vector<Campo> CamposDeResultado(const data::Result& resultado);

// One database value as a value of a field of type `tipo` (null stays null).
Valor ValorDoCampo(TipoDado tipo, const data::Value& v);

// Writes `resultado` as the dataset `nome` (rows in order), with the schema
// block when `comEsquema`.
void EscreveResultado(EscritorBin2& escritor, const std::string& nome, const data::Result& resultado,
                      bool comEsquema = true);

// A whole stream holding one dataset.
std::string StreamDeResultado(const data::Result& resultado, const std::string& nome = "dataset");

}  // namespace kalmoro::services::dataset
