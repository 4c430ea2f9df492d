// A value that components can follow (a tiny observable, so that the
// update notice needs no global store).
import { useEffect, useState } from 'preact/hooks';

export function signal(initial) {
    const listeners = new Set();
    let value = initial;
    return {
        get value() { return value; },
        set value(next) {
            value = next;
            for (const listener of listeners)
                listener(next);
        },
        subscribe(listener) {
            listeners.add(listener);
            return () => listeners.delete(listener);
        },
    };
}

export function useSignal(s) {
    const [value, setValue] = useState(s.value);
    useEffect(() => s.subscribe(setValue), [s]);
    return value;
}
