// Scene building for the sound board: the effect player's object with its one-shot and pitch sources and
// the board with its clips from resources/Sounds ("Sounds/Jumps0", "Sounds/MainMusic"), and the music
// source on the main camera.
#pragma once

namespace engine {
class AudioSource;
class GameObject;
class Transform;
} // namespace engine
class GameAudioController;

// An object "AudioManager" carrying the effect player and the board, with every clip loaded.
engine::GameObject* BuildSoundBoard(engine::Transform* parent = nullptr);

// Fills every clip field of the board from resources: a single clip from "Sounds/<Field>", a list from
// "Sounds/<Field>0", "Sounds/<Field>1" and on while the files go on. A missing single clip logs one line.
void LoadSoundBoardClips(GameAudioController& board);

// The looping music source on the camera's object (the existing one, if it has one).
engine::AudioSource* AddMusicSource(engine::GameObject* camera);
