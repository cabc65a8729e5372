package org.pelvaro.host;

import java.util.ArrayList;
import java.util.List;

/** Every static host method the core reached, in order, from whatever thread it came. */
final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    static synchronized List<String> since(int mark) {
        return new ArrayList<>(calls.subList(mark, calls.size()));
    }

    static synchronized int mark() {
        return calls.size();
    }

    static synchronized int count(String call) {
        int n = 0;
        for (String c : calls) {
            if (c.equals(call)) n++;
        }
        return n;
    }
}
