#pragma once
// The error every database failure is raised as. Its message is the
// engine's own text (what the caller and the error log show); its class name
// on the wire is "EDatabaseError". ParameterError marks the failures that
// happen before a statement runs (a value for a parameter the statement does
// not have), which the query layer passes on without a log entry.
#include <stdexcept>
#include <string>

namespace kalmoro::data {

class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ParameterError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// No connection could be had (database unreachable, pool shut down).
class ConnectionError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

}  // namespace kalmoro::data
