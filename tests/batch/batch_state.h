// The window state as JSON text in tests: of a session in this process, or as a morvik-batch run
// printed it on its standard output.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/session_state.h"
#include "app/session_stores.h"
#include "batch/state_json.h"
#include "support/process.h"

namespace morvik::testing {

// The state of a session in this process as a document.
inline nlohmann::ordered_json StateJson(const Session& session,
                                        const std::vector<batch::ShownMessage>& messages) {
  std::stringstream text;
  batch::WriteStateJson(session.Window(), session.Stores(), messages, text);
  return nlohmann::ordered_json::parse(text);
}

// The same of a session's state that a test drives directly.
inline nlohmann::ordered_json StateJson(const SessionState& state,
                                        const std::vector<batch::ShownMessage>& messages) {
  std::stringstream text;
  batch::WriteStateJson(state.presenter.Window(), SessionStores(state), messages, text);
  return nlohmann::ordered_json::parse(text);
}

inline std::string StateText(const Session& session) {
  return StateJson(session, {}).dump();
}

inline std::string StateText(const SessionState& state) {
  return StateJson(state, {}).dump();
}

inline nlohmann::json StateOf(const ProcessResult& result) {
  try {
    return nlohmann::json::parse(result.out);
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << "no JSON on standard output: " << e.what() << "\n" << result.err;
    return nlohmann::json::object();
  }
}

}  // namespace morvik::testing
