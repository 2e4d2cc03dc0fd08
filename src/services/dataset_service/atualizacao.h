#pragma once
// UpdateData: applies the deltas a client sends back to the tables of the
// schema's updatable datasets, through the schema's Insert_/Update_/Delete_
// commands with every value bound (never pasted into SQL), and answers with
// the same deltas carrying each change's status and message.
//
// The whole request is checked before anything is written: bytes that are
// not a delta stream, a dataset element, a delta naming a dataset the schema
// lacks or one that takes no changes, a field the dataset lacks, a value
// type that does not fit its field, or a delta without the dataset's key
// field raise ErroServico and change no row.
//
// Each delta runs in a transaction of its own, its changes in order. A
// change that fails (the database refuses it, the row to change or delete is
// gone, a text passes its field's size, an update or delete without its old
// key) rolls the whole delta back: that change is marked failed with the
// reason, the ones before it failed with "desfeita" and the reason, the ones
// after it failed as not processed. The other deltas go on. Changes that
// succeed are marked resolved.
//
// How a change reads its values: an insert takes the new half; an update
// locates its row by the key's old value and sets a field to its new value,
// to null when only the old half carries it, and leaves it as stored when
// neither half carries it (reduced deltas); a delete locates its row by the
// key's old value (the new half when the old one is empty).
//
// Stateless; the caller owns the connection (used from one thread, not
// inside a transaction of its own).
#include <string>
#include <string_view>

#include "data/connection.h"
#include "services/dataset_service/esquema.h"

namespace kalmoro::services::dataset_service {

std::string AplicaDeltas(data::Connection& conexao, const EsquemaServico& esquema, std::string_view requisicao);

}  // namespace kalmoro::services::dataset_service
