// The level editor's commands of the scripted runs, through the immediate-mode GUI's driver:
//
//     gui-click LABEL [Ns]        click the GUI widget with that label (waiting up to N s, default 10, for
//     it) gui-type LABEL TEXT [Ns]    click the field, type over what it holds and press Enter
//
// Labels are the widgets' own texts, or the id after "###" ("gui-click Play").
#pragma once

void AddEditorScriptCommands();
