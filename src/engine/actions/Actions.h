#pragma once
// Every action of the engine in one include.
//
// How they run:
// - node->runAction(Sequence::create({MoveBy::create(0.5, {10, 0}), CallFunc::create(f)}));
//   Factories return autoreleased objects, or null (with a log line) on bad
//   arguments; a composite given a null step is itself null.
// - An action started during a frame takes its first step in the next frame,
//   with that frame's whole dt. Time is kept in double seconds; what a step
//   does not use goes on to the next step of a sequence or the next round of
//   a repeat in the same frame, so instants fire in the frame their turn comes
//   and long chains keep their phase.
// - One instance runs on one node at a time and appears once in a composite;
//   the manager refuses to start an instance that is still running. Give each
//   node its own clone().
// - A call-back may stop its own action, start new ones on its node, or remove
//   its node, with or without clean-up.
// - Removing a node from inside its own sequence (RemoveSelf, or a call-back
//   calling removeFromParent) stops the rest of that sequence: clean-up, the
//   default, stops every action of the node on the spot, so no step after the
//   removal ever runs. Put what must still run before the removal:
//     Sequence::create({FadeOut::create(0.3), CallFunc::create(notifyLevel), RemoveSelf::create()})
//   or, in one call-back, do the work first and remove the node last.
//   Without clean-up the node's actions are paused instead: instants due in
//   the same frame still run, anything later waits (holding the node) until
//   the node is back in a running scene.
#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionsCall.h"
#include "engine/actions/ActionsFade.h"
#include "engine/actions/ActionsMove.h"
#include "engine/actions/ActionsRotate.h"
#include "engine/actions/ActionsScale.h"
#include "engine/actions/ActionsTint.h"
#include "engine/actions/ActionsVisibility.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
