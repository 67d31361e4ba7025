#include "batch/bash_completion.h"

#include "batch/batch_actions.h"

namespace morvik::batch {

namespace {

using Kind = ArgumentForm::Kind;

// Joined by spaces because compgen -W splits its list there; a name holding a space would be
// offered as two.
std::string ActionNames() {
  std::string names;
  for (const ActionRow& row : ActionTable()) {
    for (const ActionEntry& action : row.actions) {
      if (!names.empty()) names += ' ';
      names += action.name;
    }
  }
  return names;
}

// One case branch per action whose arguments can be completed: files, or a list of words.
std::string ArgumentCases() {
  std::string cases;
  for (const ActionRow& row : ActionTable()) {
    for (const ActionEntry& action : row.actions) {
      const ArgumentForm& form = action.arguments;
      if (form.kind == Kind::kFiles || form.kind == Kind::kSomeFiles || form.kind == Kind::kFile ||
          form.kind == Kind::kOptionalFile || form.kind == Kind::kStationAndFiles) {
        cases += "    " + std::string(action.name) + ") _filedir ;;\n";
      } else if (form.kind == Kind::kWord) {
        std::string words;
        for (std::string_view word : form.words) {
          if (!words.empty()) words += ' ';
          words += word;
        }
        cases += "    " + std::string(action.name) + ") COMPREPLY=($(compgen -W '" + words +
                 "' -- \"$cur\")) ;;\n";
      }
    }
  }
  return cases;
}

}  // namespace

std::string BashCompletion() {
  // The script's loop stops before the word under the cursor. With slider 5 ';' cli it sets action
  // to slider, clears it at the semicolon and so offers action names beginning with cli. The
  // semicolon is compared in its quoted and escaped forms too, because the words array keeps words
  // as they were typed.
  return "# bash completion for morvik-batch                               -*- shell-script -*-\n"
         "# Made by morvik-batch --bash-completion from its table of actions.\n"
         "\n"
         "_comp_morvik_batch() {\n"
         "  local cur prev words cword\n"
         "  _init_completion || return\n"
         "\n"
         "  case $prev in\n"
         "    --home) _filedir -d; return ;;\n"
         "    --decimal-separator) COMPREPLY=($(compgen -W \". ,\" -- \"$cur\")); return ;;\n"
         "  esac\n"
         "\n"
         "  # The action being written: the first word after the options or after the last \";\".\n"
         "  local i action= options_done=\n"
         "  for ((i = 1; i < cword; i++)); do\n"
         "    if [[ -z $options_done ]]; then\n"
         "      case ${words[i]} in\n"
         "        --home | --decimal-separator) ((i++)); continue ;;\n"
         "        -*) continue ;;\n"
         "      esac\n"
         "      options_done=1\n"
         "    fi\n"
         "    if [[ ${words[i]} == \";\" || ${words[i]} == \"\\\\;\" || ${words[i]} == \"';'\" ]]; "
         "then\n"
         "      action=\n"
         "    elif [[ -z $action ]]; then\n"
         "      action=${words[i]}\n"
         "    fi\n"
         "  done\n"
         "\n"
         "  if [[ -z $action ]]; then\n"
         "    if [[ -z $options_done && $cur == -* ]]; then\n"
         "      COMPREPLY=($(compgen -W \"--home --decimal-separator --help --version\" -- "
         "\"$cur\"))\n"
         "    else\n"
         "      COMPREPLY=($(compgen -W \"" +
         ActionNames() +
         "\" -- \"$cur\"))\n"
         "    fi\n"
         "    return\n"
         "  fi\n"
         "  case $action in\n" +
         ArgumentCases() +
         "  esac\n"
         "} &&\n"
         "  complete -F _comp_morvik_batch morvik-batch\n";
}

}  // namespace morvik::batch
