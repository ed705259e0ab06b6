// SPDX-License-Identifier: MIT
// The browser's storage (IndexedDB) of the sessions kept: opening, reading, writing, dropping.
//
// Three stores: "sessions", one record each (web/kept_records.js), under
// the session's id; "inputs", what each input is, under [id, n]; and
// "texts", each input's text or bytes under the same key, written once,
// apart from the small record that is written again when the input is
// done: a long one as a Blob, which the storage copies without the page,
// or where it takes no Blob, as pieces of bytes.
// Writes ask for relaxed durability: a write is complete once the browser
// has handed it to the system, which keeps it through a crash of the
// browser, if not of the system itself.

const name = 'tarnvelk';
const version = 2;

const as_promise = (request) => new Promise((resolve, reject) => {
	request.onsuccess = () => resolve(request.result);
	request.onerror = () => reject(request.error);
});

// The storage, or null where the browser gives the page none.  Sessions kept
// by the page's first version, in a form this one does not read, are
// dropped as the storage is brought to this version; `dropped` says how
// many there were.
export function open_store() {
	return new Promise((resolve) => {
		let request;
		let dropped = 0;
		try {
			request = indexedDB.open(name, version);
		} catch {
			resolve(null);
			return;
		}
		request.onupgradeneeded = (event) => {
			const db = request.result;
			const upgrade = request.transaction;
			const create = () => {
				for (const store of Array.from(db.objectStoreNames))
					db.deleteObjectStore(store);
				db.createObjectStore('sessions');
				db.createObjectStore('inputs');
				db.createObjectStore('texts');
			};
			if (event.oldVersion === 0 || !db.objectStoreNames.contains('sessions')) {
				create();
				return;
			}
			const old = upgrade.objectStore('sessions').count();
			old.onsuccess = () => {
				dropped = old.result;
				create();
			};
		};
		request.onerror = () => resolve(null);
		request.onblocked = () => resolve(null);
		request.onsuccess = async () => {
			const db = request.result;
			// A page of a newer version wants the storage: this one lets go.
			db.onversionchange = () => db.close();
			resolve({ db, dropped, blobs: await takes_blobs(db) });
		};
	});
}

// Whether the storage keeps a Blob: WebKitGTK's does not for a page
// opened from disk, and fails the write.
function takes_blobs(db) {
	return new Promise((resolve) => {
		try {
			const trying = db.transaction('texts', 'readwrite');
			trying.objectStore('texts').put(new Blob(['1']), ['', 0]);
			trying.objectStore('texts').delete(['', 0]);
			trying.oncomplete = () => resolve(true);
			trying.onerror = () => resolve(false);
			trying.onabort = () => resolve(false);
		} catch {
			resolve(false);
		}
	});
}

const inputs_of = (id) => IDBKeyRange.bound([id, 0], [id, Infinity]);

// Every session record: [{ id, kept }].
export async function read_sessions(store) {
	const reading = store.db.transaction('sessions').objectStore('sessions');
	const [keys, values] = await Promise.all([as_promise(reading.getAllKeys()), as_promise(reading.getAll())]);
	return keys.map((id, i) => ({ id, kept: values[i] }));
}

export async function read_session(store, id) {
	return (await as_promise(store.db.transaction('sessions').objectStore('sessions').get(id))) ?? null;
}

// A session's record and its inputs in order, each with its data.
export async function read_inputs(store, id) {
	const reading = store.db.transaction(['sessions', 'inputs', 'texts']);
	const [kept, keys, inputs, texts] = await Promise.all([
		as_promise(reading.objectStore('sessions').get(id)),
		as_promise(reading.objectStore('inputs').getAllKeys(inputs_of(id))),
		as_promise(reading.objectStore('inputs').getAll(inputs_of(id))),
		as_promise(reading.objectStore('texts').getAll(inputs_of(id))),
	]);
	// Keys of another form, or a text missing, leave the list short.
	const ordered = keys.every((key, n) => Array.isArray(key) && key[1] === n) && texts.length === inputs.length;
	if (!ordered)
		return { kept: kept ?? null, inputs: [] };
	// A long text was kept as a Blob, or as pieces where the storage keeps
	// no Blob, of a paste's UTF-8 or a file's bytes, and comes back as bytes.
	const data = await Promise.all(texts.map((text) => text instanceof Blob
		? text.arrayBuffer().then((buffer) => new Uint8Array(buffer))
		: Array.isArray(text) && text.every((piece) => piece instanceof Uint8Array) ? joined(text) : text));
	return { kept: kept ?? null, inputs: inputs.map((input, n) => input && { ...input, data: data[n] }) };
}

function joined(pieces) {
	const whole = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
	let at = 0;
	for (const piece of pieces) {
		whole.set(piece, at);
		at += piece.length;
	}
	return whole;
}

// Writes in one transaction, all or nothing: `session` [id, record] or
// null, `inputs` [[id, n, record]], `texts` [[id, n, text or bytes]].  Resolves
// once written; rejects with the browser's error where it cannot.
export function write_records(store, { session = null, inputs = [], texts = [] }) {
	return new Promise((resolve, reject) => {
		try {
			const writing = store.db.transaction(['sessions', 'inputs', 'texts'], 'readwrite', { durability: 'relaxed' });
			for (const [id, n, data] of texts)
				writing.objectStore('texts').put(data, [id, n]);
			for (const [id, n, record] of inputs)
				writing.objectStore('inputs').put(record, [id, n]);
			if (session)
				writing.objectStore('sessions').put(session[1], session[0]);
			// Committed at once, not once the browser has answered each
			// request: one round trip to the storage fewer.
			writing.commit?.();
			writing.oncomplete = () => resolve();
			writing.onerror = () => reject(writing.error);
			writing.onabort = () => reject(writing.error ?? new DOMException('The write was given up', 'AbortError'));
		} catch (error) {
			reject(error);
		}
	});
}

// Drops a session's copy.
export function forget_records(store, id) {
	return new Promise((resolve) => {
		try {
			const writing = store.db.transaction(['sessions', 'inputs', 'texts'], 'readwrite', { durability: 'relaxed' });
			writing.objectStore('sessions').delete(id);
			writing.objectStore('inputs').delete(inputs_of(id));
			writing.objectStore('texts').delete(inputs_of(id));
			writing.oncomplete = () => resolve(true);
			writing.onerror = () => resolve(false);
			writing.onabort = () => resolve(false);
		} catch {
			resolve(false);
		}
	});
}
