// SPDX-License-Identifier: MIT
// The offer of the sessions kept: each restored or discarded on its own, or all discarded.
//
// When the page opens it looks through the copies kept.  A copy that
// cannot be read (damaged, or from another version of the page) is dropped
// with a short note, one known to be saved silently; the rest are offered,
// newest first, but only those no other tab holds (web/claims.js): the
// session of a tab still open is never offered, and is offered as soon as
// that tab lets go of it.

import { claim, release } from './claims.js';
import { sound_session, worth_offering } from './kept_records.js';
import { forget_records, read_session, read_sessions } from './kept_store.js';

const offered = new Map();
let storage = null;
let hooks = null;

const element = (id) => document.getElementById(id);

// hooks: restore(id, kept) when asked to, describe(kept) the text for a
// session, note(text).
export function set_up_offer(shared_storage, offer_hooks) {
	storage = shared_storage;
	hooks = offer_hooks;
	element('discard-all').addEventListener('click', async () => {
		for (const id of [...offered.keys()])
			await discard(id);
	});
}

// Looks through the copies kept, `live` being the session on the screen.
export async function look_for_kept(live) {
	await storage.ready;
	if (storage.store === null)
		return;
	if (storage.dropped > 0)
		hooks.note('A session kept by another version of this page could not be read, and was dropped.');
	let sessions;
	try {
		sessions = await read_sessions(storage.store);
	} catch {
		return;
	}
	for (const { id, kept } of sessions) {
		if (id === live)
			continue;
		claim(storage.claims, id).then((held) => {
			if (held)
				consider(id, kept);
			else
				claim(storage.claims, id, { wait: true }).then(async (freed) => freed && consider(id, await read_session(storage.store, id)));
		});
	}
}

async function consider(id, kept) {
	if (kept === null) {
		release(storage.claims, id);
	} else if (!sound_session(kept)) {
		hooks.note('A session kept by another version of this page could not be read, and was dropped.');
		await forget_records(storage.store, id);
		release(storage.claims, id);
	} else if (!worth_offering(kept)) {
		await forget_records(storage.store, id);
		release(storage.claims, id);
	} else {
		offered.set(id, kept);
		draw();
	}
}

function draw() {
	const list = element('kept-list');
	const items = [...offered.entries()].sort((a, b) => b[1].began - a[1].began).map(([id, kept]) => {
		const item = document.createElement('li');
		const what = document.createElement('span');
		what.textContent = hooks.describe(kept);
		const restore = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Restore' });
		const discard_one = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Discard' });
		restore.addEventListener('click', () => hooks.restore(id, kept));
		discard_one.addEventListener('click', () => discard(id));
		restore.setAttribute('aria-describedby', 'kept-' + id);
		discard_one.setAttribute('aria-describedby', 'kept-' + id);
		what.id = 'kept-' + id;
		item.append(what, ' ', restore, ' ', discard_one);
		return item;
	});
	list.replaceChildren(...items);
	element('kept-text').textContent = offered.size === 1 ? 'A session not saved was kept in this browser:'
		: offered.size + ' sessions not saved were kept in this browser, the newest first:';
	element('discard-all').hidden = offered.size < 2;
	element('kept').hidden = offered.size === 0;
}

async function discard(id) {
	offered.delete(id);
	draw();
	await forget_records(storage.store, id);
	release(storage.claims, id);
}

// A session taken from the offer, to be restored: the tab keeps holding it.
export function take_from_offer(id) {
	offered.delete(id);
	draw();
}
